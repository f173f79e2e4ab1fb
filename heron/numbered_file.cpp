#include "numbered_file.h"

#include <cerrno>

namespace {

constexpr int kMostNumbers = 1000000;
// Pieces of a picture or chunks of a movie are gathered into writes of this size.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

std::string numbered(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

} // namespace

NumberedFile::NumberedFile(const std::string& prefix, const std::string& suffix) {
    for (int number = 1; number < kMostNumbers; ++number) {
        name_ = prefix + numbered(number) + suffix;
        file_ = std::fopen(name_.c_str(), "wbx");
        if (file_ != nullptr)
            std::setvbuf(file_, nullptr, _IOFBF, kWriteBuffer);
        if (file_ != nullptr || errno != EEXIST)
            return;
    }
}

NumberedFile::~NumberedFile() {
    if (kept_ || file_ == nullptr)
        return;
    std::fclose(file_);
    std::remove(name_.c_str());
}

bool NumberedFile::write(const void* bytes, std::size_t length) {
    return file_ != nullptr && std::fwrite(bytes, 1, length, file_) == length;
}

bool NumberedFile::keep() {
    if (file_ == nullptr)
        return false;
    const bool closed = std::fclose(file_) == 0;
    if (!closed) {
        std::remove(name_.c_str());
        file_ = nullptr;
        return false;
    }
    kept_ = true;
    return true;
}
