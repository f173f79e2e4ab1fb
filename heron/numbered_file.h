// Files named with the first free number ("Image001.jpg", "MovieData001.mov") in the working
// directory. The bytes grow in a hidden partial file (".Image001.jpg.part"), created
// exclusively, which holds the number meanwhile: a number is free only when neither its name
// nor its partial name is taken. The file takes its numbered name only when it is complete,
// never in place of a file that took that name meanwhile (then the next free number), so a
// file under a numbered name is always whole. A partial file not completed is removed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class NumberedFile {
  public:
    // Creates the partial file for prefix + number + suffix with the first number from 1
    // upward that is free, the number with at least three digits.
    NumberedFile(const std::string& prefix, const std::string& suffix);
    // Removes the partial file unless keep() succeeded.
    ~NumberedFile();
    NumberedFile(const NumberedFile&) = delete;
    NumberedFile& operator=(const NumberedFile&) = delete;

    bool created() const { return file_ != nullptr; }
    // The numbered name; after keep() the one the file stands under.
    const std::string& name() const { return name_; }
    bool write(const void* bytes, std::size_t length);
    // Closes the partial file and gives it its numbered name; false (and no file left) when
    // the last of its bytes could not be written or it could not be named.
    bool keep();

  private:
    bool reserve(int number);
    bool takeName();

    std::string prefix_;
    std::string suffix_;
    int number_ = 0;
    std::string name_;
    std::string partialName_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};
