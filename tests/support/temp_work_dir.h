// A fresh temporary directory made the working directory for the life of the object.
#pragma once

#include <string>
#include <vector>

class TempWorkDir {
  public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::string& path() const { return path_; }
    // Names of the regular files in the directory, sorted.
    std::vector<std::string> files() const;
    std::string read(const std::string& name) const;

  private:
    std::string previous_;
    std::string path_;
};
