// Shot: the files one release of the shutter makes (a raw file and a JPEG, or one picture, or
// a movie), whoever asked for it. They are named together: every file of the shot shares its
// number, taken once at its first file, and its time. The shot keeps the session it started
// in, so a session changed meanwhile never splits it. UI thread only.
#pragma once

#include "file_namer.h"
#include "session_file.h"

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace naming {

// What a driver knows of one file of a shot.
struct FileFacts {
    std::string original;  // the camera's name of the file, as the camera gives it
    std::string extension; // from the file's type (".jpg"); empty: the extension of original
    // Without a template: the file is named prefix + number ("Image001.jpg") when this is set,
    // else with the camera's own name.
    std::string numberedPrefix;
};

class Shot {
  public:
    // A shot of the camera of that model, at the present time.
    Shot(FileNamer& namer, std::string camera);

    // The partial file of the shot's next file; null when the file cannot be made (the reason
    // is reported to the namer).
    std::unique_ptr<SessionFile> createFile(const FileFacts& facts);
    // The name the file would take now, or empty with the reason in problem; takes nothing.
    std::string previewName(const FileFacts& facts, std::string& problem);
    // A file of the same camera name apart from the extension belongs to the shot already.
    bool holds(std::string_view original) const;
    FileNamer& namer() const { return namer_; }

  private:
    std::optional<FileName> nameFor(const FileFacts& facts, bool take, std::string& problem);
    // The shot made no file: its number goes back to the namer.
    void giveBackNumber();
    std::optional<FileName> templateName(const FileFacts& facts, const std::string& extension,
                                         bool take, std::string& problem);
    FileName numberedName(const FileFacts& facts, const std::string& extension, bool take);

    FileNamer& namer_;
    Session session_;
    std::string sessionName_;
    std::string camera_;
    std::tm time_{};
    std::optional<uint32_t> number_;
    std::map<std::string, uint32_t> prefixNumbers_;
    std::vector<std::string> stems_; // of the files made
};

// The last part of a camera's file name ('/' and '\' both separate); empty when nothing
// writable remains ("", ".", "..").
std::string cameraFileName(std::string_view original);

} // namespace naming
