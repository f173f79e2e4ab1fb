/*
 * Names the files of one shot. nameFor picks the scheme: a session template filled with the shot's
 * camera, time, session name and single number; else a prefix plus the lowest free number in the
 * folder; else the camera's own name. createFile takes a number only when it makes a file, and
 * gives the number back when the shot's first file fails. previewName follows the same path
 * without taking anything. Files whose extension matches the module extension in any letter case
 * are refused.
 */
#include "shot.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace naming {
namespace {

constexpr std::string_view kModuleExtension = ".hmd";

std::tm localNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The position of the extension's dot in a file name; npos when it has none.
std::size_t extensionDot(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    // A leading dot, as in ".profile", starts the name rather than an extension. "a.b.jpg" gives
    // the dot before "jpg".
    return dot == 0 ? std::string_view::npos : dot;
}

std::string stemOf(std::string_view name) {
    return std::string(name.substr(0, extensionDot(name)));
}

std::string extensionOf(std::string_view name) {
    const std::size_t dot = extensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

// The program would load a file of this extension as a Heron module at its next start.
bool moduleLike(std::string_view extension) {
    // Only the file's side is lowered, so this relies on the constant being lowercase; ".HMD"
    // matches.
    return extension.size() == kModuleExtension.size() &&
           std::equal(
               extension.begin(), extension.end(), kModuleExtension.begin(),
               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

std::string cameraFileName(std::string_view original) {
    const std::size_t separator = original.find_last_of("/\\");
    // Both separators cut the name, so "DCIM\100\IMG_1.JPG" gives "IMG_1.JPG".
    const std::string_view name =
        separator == std::string_view::npos ? original : original.substr(separator + 1);
    if (name.empty() || name == "." || name == "..")
        return {};
    return std::string(name);
}

Shot::Shot(FileNamer& namer, std::string camera)
    : namer_(namer), session_(namer.session()), sessionName_(sessionName(session_.folder)),
      camera_(std::move(camera)), time_(localNow()) {}

std::unique_ptr<SessionFile> Shot::createFile(const FileFacts& facts) {
    std::string problem;
    const std::optional<FileName> name = nameFor(facts, true, problem);
    if (!name) {
        namer_.report(problem);
        giveBackNumber();
        return nullptr;
    }
    auto file = std::make_unique<SessionFile>(namer_, session_.folder, *name);
    if (!file->created()) {
        giveBackNumber();
        return nullptr;
    }
    // Only the stem is recorded, so a raw file and its JPEG of one camera name count as one. A
    // non-empty stems_ also keeps the number from going back.
    stems_.push_back(stemOf(cameraFileName(facts.original)));
    return file;
}

void Shot::giveBackNumber() {
    // The number goes back only while no file of the shot exists. After that, the later files
    // share it.
    if (!stems_.empty() || !number_)
        return;
    namer_.giveBackNumber(*number_);
    number_.reset();
}

std::string Shot::previewName(const FileFacts& facts, std::string& problem) {
    const std::optional<FileName> name = nameFor(facts, false, problem);
    return name ? name->at(0) : std::string();
}

bool Shot::holds(std::string_view original) const {
    return std::find(stems_.begin(), stems_.end(), stemOf(cameraFileName(original))) !=
           stems_.end();
}

std::optional<FileName> Shot::nameFor(const FileFacts& facts, bool take, std::string& problem) {
    const std::string cameraName = cameraFileName(facts.original);
    const std::string extension =
        facts.extension.empty() ? extensionOf(cameraName) : facts.extension;
    if (moduleLike(extension)) {
        problem = "the camera's file " + inQuotes(facts.original) +
                  " is named like a camera module and is not written";
        return std::nullopt;
    }
    if (session_.nameTemplate)
        return templateName(facts, extension, take, problem);
    if (!facts.numberedPrefix.empty())
        return numberedName(facts, extension, take);
    if (cameraName.empty()) {
        problem = "the camera's file name " + inQuotes(facts.original) + " cannot be used";
        return std::nullopt;
    }
    return FileName::suffixed(cameraName);
}

std::optional<FileName> Shot::templateName(const FileFacts& facts, const std::string& extension,
                                           bool take, std::string& problem) {
    NameFacts values;
    values.camera = camera_;
    values.original = stemOf(cameraFileName(facts.original));
    values.session = sessionName_;
    values.time = time_;
    if (session_.nameTemplate->numbered()) {
        // The first call that takes fixes the number. Previews, and calls before any take, only
        // peek at the next number.
        if (!number_ && take)
            number_ = namer_.takeNumber(session_);
        values.number = number_ ? *number_ : namer_.peekNumber(session_);
    }
    std::string error;
    std::string path = session_.nameTemplate->expand(values, extension, error);
    if (path.empty()) {
        problem = "the template " + inQuotes(session_.nameTemplate->text()) +
                  " gives no name for " + inQuotes(facts.original) + ": " + error;
        return std::nullopt;
    }
    return FileName::suffixed(std::move(path));
}

FileName Shot::numberedName(const FileFacts& facts, const std::string& extension, bool take) {
    // A prefix already used by this shot reuses its number, so the shot's files match. The folder
    // is scanned only for a new prefix.
    const auto given = prefixNumbers_.find(facts.numberedPrefix);
    uint32_t number = 0;
    if (given != prefixNumbers_.end())
        number = given->second;
    else
        number =
            lowestFreeNumber(session_.folder.empty() ? "." : session_.folder, facts.numberedPrefix);
    // emplace leaves an existing entry, so the first number of a prefix stays.
    if (take)
        prefixNumbers_.emplace(facts.numberedPrefix, number);
    return FileName::numbered(facts.numberedPrefix, number, extension);
}

} // namespace naming
