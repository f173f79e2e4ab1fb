// A session's file-name template: literal text and the tokens {camera}, {original}, {n} or
// {n:W}, {date}, {time} and {session}, expanded into a path inside the session folder (a '/'
// makes subfolders); the file's extension is added after it. Templates and their results never
// hold "..", an absolute path, an empty folder name or control characters.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace naming {

// What a file's name is made of, besides the template.
struct NameFacts {
    std::string camera;   // the camera's model
    std::string original; // the camera's own name for the file, without its extension
    std::string session;  // the last part of the session folder
    std::tm time{};       // local time of the shot
    uint32_t number = 0;  // the shot's number
};

class FileNameTemplate {
  public:
    // The template, or nothing with the reason in error.
    static std::optional<FileNameTemplate> parse(std::string_view text, std::string& error);

    const std::string& text() const { return text_; }
    bool numbered() const;
    // Whether names need the camera's own name of the file ({original}).
    bool needsOriginal() const;

    // The relative path for the facts with the extension (".jpg", or empty) added; empty with
    // the reason in error when the result would be no name or a name that leaves the folder.
    std::string expand(const NameFacts& facts, std::string_view extension,
                       std::string& error) const;

    // The number a relative path (without its extension) carries when this template, in the
    // session of that name, could have made it: any camera, original name, date and time.
    std::optional<uint32_t> numberOf(std::string_view path, std::string_view session) const;

  private:
    enum class Token { Text, Camera, Original, Number, Date, Time, Session };
    struct Piece {
        Token token = Token::Text;
        std::string text;
        int width = 1;
    };

    FileNameTemplate() = default;
    std::string tokenValue(const Piece& piece, const NameFacts& facts) const;
    bool matchFrom(std::size_t piece, std::string_view rest, std::string_view session,
                   std::optional<uint32_t>& number) const;

    std::string text_;
    std::vector<Piece> pieces_;
};

// A token's value made safe as a part of one file name: separators, control characters and
// characters that trouble shells or other systems replaced by '_', no leading dot.
std::string safeNamePart(std::string_view value);

// Empty when the relative path is a sound name inside a folder, else the reason.
std::string pathProblem(std::string_view relativePath);

} // namespace naming
