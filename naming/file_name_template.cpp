/*
 * Parses and applies file-name templates: text with brace tokens such as {camera}, {original},
 * {date}, {time}, {session}, {n} and {n:W}. parse splits the text into pieces and rejects control
 * characters, backslashes, unknown tokens, unmatched braces and folder layouts that are absolute,
 * empty or climb out of the session folder. expand fills each piece from NameFacts, cleans the
 * values through safeNamePart, appends the extension and checks the result with pathProblem.
 * numberOf runs the other way: matchFrom matches an existing path against the pieces by
 * backtracking and recovers the number, so that a numbered series can continue.
 */
#include "file_name_template.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace naming {
namespace {

constexpr std::size_t kNameMax = 255;
// The longest whole path expand accepts; each part between slashes is held to kNameMax.
constexpr std::size_t kPathMax = 4095;
constexpr int kWidestNumber = 9;
// Characters that safeNamePart turns into '_' in token values.
constexpr std::string_view kTroublesome = "/\\:*?\"<>|";

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at the start of text.
std::size_t digitRun(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isDigit(text[length]))
        ++length;
    return length;
}

bool digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    // The size test comes first, so the substring always has count chars and all of them must be
    // digits.
    return text.size() >= at + count && digitRun(text.substr(at, count)) == count;
}

// yyyy-MM-dd or HHmmss at the start of text.
bool startsWithDate(std::string_view text) {
    // Only the shape is tested, not the calendar: "9999-99-99" passes. The match then consumes
    // exactly 10 chars.
    return digitsAt(text, 0, 4) && text.size() >= 10 && text[4] == '-' && digitsAt(text, 5, 2) &&
           text[7] == '-' && digitsAt(text, 8, 2);
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string formatDate(const std::tm& time) {
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday);
    return text;
}

std::string formatTime(const std::tm& time) {
    // Six digits with no separators, the same shape that matchFrom's digitsAt(rest, 0, 6) looks
    // for.
    return twoDigits(time.tm_hour) + twoDigits(time.tm_min) + twoDigits(time.tm_sec);
}

// Width 1 (a bare {n}) pads nothing. With width 3, 42 gives "042" and 1234 stays "1234".
std::string padded(uint32_t number, int width) {
    std::string digits = std::to_string(number);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// The problem of a literal part of a template, or empty.
std::string literalProblem(std::string_view text) {
    // Only literal text is checked here; token values are cleaned later by safeNamePart.
    if (std::any_of(text.begin(), text.end(), isControl))
        return "the template holds a control character";
    if (text.find('\\') != std::string_view::npos)
        return "the template holds '\\'; use '/' for subfolders";
    return {};
}

// The problem of the template's folder structure, judged on its text with every token
// standing for a non-empty name part.
std::string structureProblem(std::string_view text) {
    // Each token stands in as "x", so "{camera}/{n}" is judged as "x/x". Both "a//{n}" and a
    // trailing '/' give an empty folder name.
    if (!text.empty() && text.front() == '/')
        return "the template is an absolute path";
    std::size_t start = 0;
    for (;;) {
        // When no '/' remains, npos is cut to the text's size, so the last part runs to the end
        // and ends the loop.
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty())
            return "the template has an empty folder name";
        if (part == "." || part == "..")
            return "the template leaves the session folder ('" + std::string(part) + "')";
        if (end == text.size())
            return {};
        start = end + 1;
    }
}

} // namespace

std::string safeNamePart(std::string_view value) {
    // Control characters and the troublesome set become '_', and then so do leading dots, which
    // keeps a value from being ".", ".." or hidden. For example, "..x" becomes "__x". An empty
    // value stays empty.
    std::string safe(value);
    for (char& c : safe)
        if (isControl(c) || kTroublesome.find(c) != std::string_view::npos)
            c = '_';
    for (char& c : safe) {
        if (c != '.')
            break;
        c = '_';
    }
    return safe;
}

// Applied to the fully expanded path. Besides the template's own rules, it also limits the whole
// length to kPathMax and each part to kNameMax.
std::string pathProblem(std::string_view path) {
    if (path.empty())
        return "the name is empty";
    if (path.size() > kPathMax)
        return "the name is longer than the file system allows";
    if (std::any_of(path.begin(), path.end(), isControl))
        return "the name holds a control character";
    if (path.front() == '/')
        return "the name is an absolute path";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty())
            return "the name has an empty folder name";
        if (part == "." || part == "..")
            return "the name leaves the session folder";
        if (part.size() > kNameMax)
            return "the name is longer than the file system allows";
        if (end == path.size())
            return {};
        start = end + 1;
    }
}

// Alternates a literal run up to the next brace with one braced token. On success error ends
// empty, because the last assignment is structureProblem's empty result.
std::optional<FileNameTemplate> FileNameTemplate::parse(std::string_view text, std::string& error) {
    FileNameTemplate parsed;
    parsed.text_ = text;
    std::string shape; // the text with every token as "x", for the folder checks
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find_first_of("{}", at);
        // When no brace remains, open is npos and the literal runs to the text's end.
        const std::string_view literal = text.substr(at, open - at);
        if (!literal.empty()) {
            if (error = literalProblem(literal); !error.empty())
                return std::nullopt;
            parsed.pieces_.push_back({Token::Text, std::string(literal), 1});
            shape += literal;
        }
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find('}', open);
        // A '}' found first is a closing brace with no opening brace. No '}' after '{' is an
        // opening brace with no closing one. In "{a{b}" the name becomes "a{b" and fails as an
        // unknown token.
        if (text[open] == '}' || close == std::string_view::npos) {
            error = "the template has an unmatched brace";
            return std::nullopt;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        Piece piece;
        if (name == "camera")
            piece.token = Token::Camera;
        else if (name == "original")
            piece.token = Token::Original;
        else if (name == "date")
            piece.token = Token::Date;
        else if (name == "time")
            piece.token = Token::Time;
        else if (name == "session")
            piece.token = Token::Session;
        else if (name == "n")
            piece.token = Token::Number;
        else if (name.size() == 3 && name.substr(0, 2) == "n:" && name[2] >= '1' &&
                 name[2] <= '0' + kWidestNumber) {
            piece.token = Token::Number;
            piece.width = name[2] - '0';
        } else {
            error = "unknown token {" + std::string(name) + "}";
            return std::nullopt;
        }
        parsed.pieces_.push_back(piece);
        // "x" stands for a value of any non-empty length in the folder checks.
        shape += 'x';
        at = close + 1;
    }
    // Reached for an empty text, which yields no pieces.
    if (parsed.pieces_.empty()) {
        error = "the template is empty";
        return std::nullopt;
    }
    if (error = structureProblem(shape); !error.empty())
        return std::nullopt;
    return parsed;
}

bool FileNameTemplate::numbered() const {
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [](const Piece& piece) { return piece.token == Token::Number; });
}

bool FileNameTemplate::needsOriginal() const {
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [](const Piece& piece) { return piece.token == Token::Original; });
}

// Literal text was checked at parse time and is used as it stands. Camera, original and session
// values are cleaned, and date and time come from facts.time.
std::string FileNameTemplate::tokenValue(const Piece& piece, const NameFacts& facts) const {
    switch (piece.token) {
    case Token::Text:
        return piece.text;
    case Token::Camera:
        return safeNamePart(facts.camera);
    case Token::Original:
        return safeNamePart(facts.original);
    case Token::Session:
        return safeNamePart(facts.session);
    case Token::Number:
        return padded(facts.number, piece.width);
    case Token::Date:
        return formatDate(facts.time);
    case Token::Time:
        return formatTime(facts.time);
    }
    return {};
}

std::string FileNameTemplate::expand(const NameFacts& facts, std::string_view extension,
                                     std::string& error) const {
    std::string path;
    for (const Piece& piece : pieces_)
        path += tokenValue(piece, facts);
    const std::size_t lastSlash = path.find_last_of('/');
    const std::size_t nameStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    // Catches a last part that the tokens left empty, such as "{camera}/{original}" with an empty
    // original giving "cam/". Without this check, the extension alone would form a hidden name.
    if (path.size() == nameStart) {
        error = "the name is empty";
        return {};
    }
    if (!extension.empty())
        path += "." + safeNamePart(extension.substr(extension.front() == '.' ? 1 : 0));
    if (error = pathProblem(path); !error.empty())
        return {};
    return path;
}

std::optional<uint32_t> FileNameTemplate::numberOf(std::string_view path,
                                                   std::string_view session) const {
    // Left empty when the template has no {n}, so a matching path without a number also gives
    // nullopt.
    std::optional<uint32_t> number;
    if (!matchFrom(0, path, session, number))
        return std::nullopt;
    return number;
}

// Matches the pieces from the given one on against the rest of a path, recording the number.
// Camera and original names match any run of characters within one folder level.
bool FileNameTemplate::matchFrom(std::size_t index, std::string_view rest, std::string_view session,
                                 std::optional<uint32_t>& number) const {
    // A match needs the pieces and the path to run out together.
    if (index == pieces_.size())
        return rest.empty();
    const Piece& piece = pieces_[index];
    switch (piece.token) {
    case Token::Text:
    case Token::Session: {
        const std::string expected =
            piece.token == Token::Text ? piece.text : safeNamePart(session);
        return rest.substr(0, expected.size()) == expected &&
               matchFrom(index + 1, rest.substr(expected.size()), session, number);
    }
    case Token::Date:
        return startsWithDate(rest) && matchFrom(index + 1, rest.substr(10), session, number);
    case Token::Time:
        return digitsAt(rest, 0, 6) && matchFrom(index + 1, rest.substr(6), session, number);
    case Token::Camera:
    case Token::Original: {
        // Tries lengths from 1 up to the next '/', shortest first, and backtracks until the
        // remaining pieces match. These values never span folders and never match as empty.
        const std::size_t level = std::min(rest.find('/'), rest.size());
        for (std::size_t length = 1; length <= level; ++length)
            if (matchFrom(index + 1, rest.substr(length), session, number))
                return true;
        return false;
    }
    case Token::Number: {
        // Tries the longest digit run first, down to the token's width, and always takes at least
        // one digit. "Image{n:3}.jpg" matches "Image0042.jpg" as 42 but refuses "Image12.jpg". A
        // run too long for uint32_t fails from_chars and is retried shorter. A later {n} must
        // equal the number an earlier {n} already recorded.
        const std::size_t digits = digitRun(rest);
        for (std::size_t length = digits;
             length >= static_cast<std::size_t>(piece.width) && length > 0; --length) {
            uint32_t value = 0;
            const auto parsed = std::from_chars(rest.data(), rest.data() + length, value);
            if (parsed.ec != std::errc() || (number && *number != value))
                continue;
            // Restored when the rest fails to match, so the next, shorter try is not bound by the
            // rejected number.
            const std::optional<uint32_t> before = number;
            number = value;
            if (matchFrom(index + 1, rest.substr(length), session, number))
                return true;
            number = before;
        }
        return false;
    }
    }
    return false;
}

} // namespace naming
