#include "numbered_file.h"

#include <cerrno>

namespace {

constexpr int kMostNumbers = 1000000;

std::string numbered(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

} // namespace

std::FILE* createNumberedFile(const std::string& prefix, const std::string& suffix,
                              std::string& name) {
    for (int number = 1; number < kMostNumbers; ++number) {
        name = prefix + numbered(number) + suffix;
        std::FILE* file = std::fopen(name.c_str(), "wbx");
        if (file != nullptr)
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
