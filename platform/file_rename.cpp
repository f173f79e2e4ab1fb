/*
 * Renames without overwriting, using renameat2 with RENAME_NOREPLACE. Where the kernel or file
 * system rejects that flag, it checks the new name and then does a plain rename.
 */
#include "file_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool nameTaken(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0 || errno != ENOENT;
}

Renamed renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Renamed::Done;
    if (errno == EEXIST)
        return Renamed::NameTaken;
    // Only EINVAL and ENOSYS are taken to mean the flag is unsupported; any other errno is
    // reported as Failed without trying the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return Renamed::Failed;
    if (nameTaken(to))
        return Renamed::NameTaken;
    return std::rename(from.c_str(), to.c_str()) == 0 ? Renamed::Done : Renamed::Failed;
}

} // namespace platform
