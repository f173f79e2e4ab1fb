// A folder that the test thread's file operations cannot write into: mode 0555 and, when the
// tests run as root (who may write anywhere), the thread's file-system user switched to
// "nobody" for the object's life. The folder is made if missing and stays afterwards.
#pragma once

#include <filesystem>

class UnwritableFolder {
  public:
    explicit UnwritableFolder(const std::filesystem::path& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  private:
    std::filesystem::path folder_;
    bool switchedUser_ = false;
};
