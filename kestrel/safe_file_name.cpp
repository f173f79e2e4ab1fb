#include "safe_file_name.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kNameMax = 255;
constexpr int kMostAlternatives = 10000;
constexpr char kModuleExtension[] = ".hmd";

bool exists(const std::string& name) {
    return ::access(name.c_str(), F_OK) == 0 || errno != ENOENT;
}

bool endsWithModuleExtension(const std::string& name) {
    const std::size_t length = sizeof kModuleExtension - 1;
    if (name.size() < length)
        return false;
    return std::equal(name.end() - length, name.end(), kModuleExtension, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The name with "_<number>" before its extension, cut so that it stays a valid name.
std::string alternativeName(const std::string& name, int number) {
    const std::size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = "_" + std::to_string(number) + extension;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    return stem.substr(0, kNameMax - std::min(suffix.size(), kNameMax)) + suffix;
}

enum class Renamed { Done, NameTaken, Failed };

// Gives the file the name unless a file has it already (atomically where the file system
// can).
Renamed renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Renamed::Done;
    if (errno == EEXIST)
        return Renamed::NameTaken;
    if (errno != EINVAL && errno != ENOSYS)
        return Renamed::Failed;
    if (exists(to))
        return Renamed::NameTaken;
    return std::rename(from.c_str(), to.c_str()) == 0 ? Renamed::Done : Renamed::Failed;
}

} // namespace

std::string safeFileName(const std::string& cameraName) {
    const std::size_t separator = cameraName.find_last_of("/\\");
    std::string name =
        separator == std::string::npos ? cameraName : cameraName.substr(separator + 1);
    if (name == "." || name == ".." || endsWithModuleExtension(name))
        return {};
    return name;
}

std::string partialFileName(const std::string& name) {
    const std::string prefix = ".";
    const std::string suffix = ".part";
    const std::string plain =
        prefix + name.substr(0, kNameMax - prefix.size() - suffix.size()) + suffix;
    if (!exists(plain))
        return plain;
    for (int number = 2; number < kMostAlternatives; ++number) {
        const std::string numbered = alternativeName(plain, number);
        if (!exists(numbered))
            return numbered;
    }
    return plain;
}

std::string finishPartialFile(const std::string& partialPath, const std::string& name,
                              bool downloaded) {
    Renamed renamed = downloaded ? renameWithoutReplacing(partialPath, name) : Renamed::Failed;
    if (renamed == Renamed::Done)
        return name;
    for (int number = 2; renamed == Renamed::NameTaken && number < kMostAlternatives; ++number) {
        const std::string alternative = alternativeName(name, number);
        renamed = renameWithoutReplacing(partialPath, alternative);
        if (renamed == Renamed::Done)
            return alternative;
    }
    std::remove(partialPath.c_str());
    return {};
}
