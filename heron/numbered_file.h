// Files named with the first free number ("Image001.jpg", "MovieData001.mov") in the working
// directory, created exclusively so that a file that appears meanwhile is never written over,
// and removed again unless they were completed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class NumberedFile {
  public:
    // Creates prefix + number + suffix for the first number from 1 upward that is free, the
    // number with at least three digits.
    NumberedFile(const std::string& prefix, const std::string& suffix);
    // Removes the file unless keep() succeeded.
    ~NumberedFile();
    NumberedFile(const NumberedFile&) = delete;
    NumberedFile& operator=(const NumberedFile&) = delete;

    bool created() const { return file_ != nullptr; }
    const std::string& name() const { return name_; }
    bool write(const void* bytes, std::size_t length);
    // Closes the file and keeps it; false when the last of its bytes could not be written.
    bool keep();

  private:
    std::FILE* file_ = nullptr;
    std::string name_;
    bool kept_ = false;
};
