/*
 * Wraps getcwd and a readdir scan. The search keeps each regular file whose name ends with the
 * suffix and returns the smallest by byte comparison, so readdir's order does not affect the
 * choice.
 */
#include "file_search.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::optional<std::string> currentDirectory(std::size_t maxLength) {
    // A maxLength of 0 becomes a one-byte buffer, which getcwd cannot fill with any path, so the
    // result is nothing.
    std::vector<char> buffer(maxLength == 0 ? 1 : maxLength);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> findFileEndingWith(const std::string& directory,
                                              const std::string& suffix) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The <= test rejects a name equal to the suffix: with ".cfg", the entry ".cfg" is skipped
        // but "a.cfg" is kept.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts; a failed stat drops the
        // entry.
        if (::stat(joinPath(directory, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            matches.push_back(name);
    }
    ::closedir(dir);
    if (matches.empty())
        return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::string joinPath(const std::string& directory, const std::string& name) {
    // An empty directory gives the bare name, and a trailing slash is not doubled: "d/" and "x"
    // give "d/x".
    if (directory.empty() || directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

bool fileExists(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace platform
