/*
 * Checks a session folder and turns errno values into reasons a person can read. folderProblem
 * tests in order: existence, being a directory, a real write probe, then free blocks. fileProblem
 * maps space, name-length and permission errors directly. Any other errno falls back to
 * folderProblem, then to a plain message. Each message shows the folder as an absolute, normalized
 * path in quotes.
 */
#include "session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace naming {
namespace {

namespace fs = std::filesystem;

fs::path usedFolder(const fs::path& folder) {
    return folder.empty() ? fs::path(".") : folder;
}

std::string shown(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(usedFolder(folder), error);
    // When absolute fails, the folder is shown as it was given.
    return "'" + (error ? folder : absolute.lexically_normal()).string() + "'";
}

std::string cannotWrite(const fs::path& folder, int error) {
    return "the folder " + shown(folder) + " cannot be written: " + std::strerror(error);
}

std::string diskFull(const fs::path& folder) {
    return "the disk of the folder " + shown(folder) + " is full";
}

// Creates and removes a hidden file in the folder: the errno of the failure, or 0.
int probeWrite(const fs::path& folder) {
    // mkstemp replaces the trailing XXXXXX in place, so the pattern must sit in a writable buffer.
    // Its exclusive creation never touches an existing file.
    std::string probe = (usedFolder(folder) / ".camera-remote-probe-XXXXXX").string();
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return 0;
}

bool diskIsFull(const fs::path& folder) {
    struct statvfs space {};
    // f_bavail counts the blocks free to unprivileged users. A failing statvfs counts as not full.
    return ::statvfs(usedFolder(folder).c_str(), &space) == 0 && space.f_bavail == 0;
}

} // namespace

std::string sessionName(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(usedFolder(folder), error).lexically_normal();
    // A path that still ends in a separator after normalizing, such as "/photos/", has an empty
    // filename, so the last part of its parent is taken.
    if (!absolute.has_filename())
        absolute = absolute.parent_path();
    return absolute.filename().string();
}

std::string folderProblem(const fs::path& folder) {
    struct stat status {};
    if (::stat(usedFolder(folder).c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "the folder " + shown(folder) + " does not exist";
        return cannotWrite(folder, errno);
    }
    if (!S_ISDIR(status.st_mode))
        return shown(folder) + " is not a folder";
    // Writability is tested by creating a file, not read from the mode bits.
    if (const int error = probeWrite(folder)) {
        if (error == ENOSPC || error == EDQUOT)
            return diskFull(folder);
        return cannotWrite(folder, error);
    }
    if (diskIsFull(folder))
        return diskFull(folder);
    return {};
}

std::string fileProblem(const fs::path& folder, const std::string& name, int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return diskFull(folder);
    case ENAMETOOLONG:
        return "the name '" + name + "' is longer than the file system allows";
    case EACCES:
    case EPERM:
    case EROFS:
        return cannotWrite(folder, error);
    default:
        break;
    }
    if (std::string problem = folderProblem(folder); !problem.empty())
        return problem;
    return "'" + name + "' cannot be written: " + std::strerror(error);
}

} // namespace naming
