// One file written into the session folder. Its bytes grow in a hidden partial file
// (".<name>.part"), created exclusively beside the name (subfolders made as needed, never the
// session folder itself), and it takes its name only when whole, never in place of a file
// that has the name already: then it takes the next name of its series (FileName). A partial
// file not kept is removed, so a file under its final name is always whole. Problems are
// reported to the session's FileNamer. UI thread only.
#pragma once

#include "file_name.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace naming {

class FileNamer;

class SessionFile {
  public:
    // Creates the partial file; created() tells whether that worked, problem() why not.
    SessionFile(FileNamer& namer, std::filesystem::path folder, FileName name);
    // Removes the partial file unless keep() succeeded.
    ~SessionFile();
    SessionFile(const SessionFile&) = delete;
    SessionFile& operator=(const SessionFile&) = delete;

    bool created() const { return created_; }
    const std::string& problem() const { return problem_; }
    // The name inside the session folder; after keep() the one the file stands under.
    const std::string& name() const { return name_; }
    // The partial file's path, for a writer that opens the file itself after handOver().
    std::string partialPath() const { return pathOf(partialName_); }

    // Closes the file's own handle, so that another writer can write it by its path.
    void handOver();
    bool write(const void* bytes, std::size_t length);
    // Closes the partial file and gives it its name; false (and no file left) when its last
    // bytes could not be written or no name could be given.
    bool keep();
    // The writer gave up: the partial file goes, and a full disk is reported as the reason.
    void abandon();

  private:
    std::string pathOf(const std::string& name) const;
    bool makeSubfolders();
    bool createPartial();
    bool createNumberedPartial();
    bool openPartial(const std::string& partialName);
    bool closeFile();
    bool takeName();
    bool mayTakeStep(int step) const;
    bool fail(int error);
    void removePartial();

    FileNamer& namer_;
    std::filesystem::path folder_;
    FileName series_;
    int step_ = 0;
    std::string name_;
    std::string partialName_;
    std::FILE* file_ = nullptr;
    bool created_ = false;
    bool kept_ = false;
    std::string problem_;
};

} // namespace naming
