#include "numbered_file.h"

#include "platform/file_rename.h"

#include <cerrno>

namespace {

constexpr int kMostNumbers = 1000000;
// Pieces of a picture or chunks of a movie are gathered into writes of this size.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

std::string numberedName(const std::string& prefix, int number, const std::string& suffix) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return prefix + digits + suffix;
}

std::string partialNameOf(const std::string& name) {
    return "." + name + ".part";
}

// Neither the name nor its partial name is taken: no file and no file in the making has it.
bool numberFree(const std::string& name) {
    return !platform::nameTaken(name) && !platform::nameTaken(partialNameOf(name));
}

} // namespace

NumberedFile::NumberedFile(const std::string& prefix, const std::string& suffix)
    : prefix_(prefix), suffix_(suffix) {
    for (int number = 1; number < kMostNumbers; ++number) {
        if (platform::nameTaken(numberedName(prefix_, number, suffix_)))
            continue;
        if (reserve(number) || errno != EEXIST)
            return;
    }
}

// Creates the number's partial file exclusively; false with errno EEXIST when it is taken.
bool NumberedFile::reserve(int number) {
    const std::string name = numberedName(prefix_, number, suffix_);
    const std::string partial = partialNameOf(name);
    file_ = std::fopen(partial.c_str(), "wbx");
    if (file_ == nullptr)
        return false;
    std::setvbuf(file_, nullptr, _IOFBF, kWriteBuffer);
    number_ = number;
    name_ = name;
    partialName_ = partial;
    return true;
}

NumberedFile::~NumberedFile() {
    if (kept_ || file_ == nullptr)
        return;
    std::fclose(file_);
    std::remove(partialName_.c_str());
}

bool NumberedFile::write(const void* bytes, std::size_t length) {
    return file_ != nullptr && std::fwrite(bytes, 1, length, file_) == length;
}

bool NumberedFile::keep() {
    if (file_ == nullptr)
        return false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || !takeName()) {
        std::remove(partialName_.c_str());
        return false;
    }
    kept_ = true;
    return true;
}

// Renames the partial file to its numbered name, or, when something took that name meanwhile,
// to the next free numbered name.
bool NumberedFile::takeName() {
    for (int number = number_; number < kMostNumbers; ++number) {
        const std::string name = numberedName(prefix_, number, suffix_);
        if (number != number_ && !numberFree(name))
            continue;
        const platform::Renamed renamed = platform::renameWithoutReplacing(partialName_, name);
        if (renamed == platform::Renamed::Done) {
            name_ = name;
            return true;
        }
        if (renamed == platform::Renamed::Failed)
            return false;
    }
    return false;
}
