#include "session_file.h"

#include "file_namer.h"
#include "platform/file_rename.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace naming {
namespace {

namespace fs = std::filesystem;

constexpr int kMostSuffixes = 10000;
constexpr int kMostNumbers = 1000000;
// Pieces of a picture or chunks of a movie are gathered into writes of this size.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether something has the name; errno tells why when that cannot be said (then -1).
int presence(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0)
        return 1;
    return errno == ENOENT ? 0 : -1;
}

} // namespace

SessionFile::SessionFile(FileNamer& namer, fs::path folder, FileName name)
    : namer_(namer), folder_(std::move(folder)), series_(std::move(name)), name_(series_.at(0)) {
    created_ = makeSubfolders() && createPartial();
}

SessionFile::~SessionFile() {
    if (!kept_)
        removePartial();
}

std::string SessionFile::pathOf(const std::string& name) const {
    return folder_.empty() ? name : (folder_ / name).string();
}

// The template's subfolders inside the session folder, which must exist itself.
bool SessionFile::makeSubfolders() {
    const std::size_t slash = name_.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    if (!isFolder(folder_.empty() ? "." : folder_.string()))
        return fail(ENOENT);
    for (std::size_t end = name_.find('/'); end <= slash; end = name_.find('/', end + 1)) {
        const std::string subfolder = pathOf(name_.substr(0, end));
        if (::mkdir(subfolder.c_str(), 0777) != 0 && !(errno == EEXIST && isFolder(subfolder)))
            return fail(errno == EEXIST ? ENOTDIR : errno);
        if (end == slash)
            break;
    }
    return true;
}

bool SessionFile::createPartial() {
    if (series_.partialHoldsName())
        return createNumberedPartial();
    for (int step = 1; step < kMostSuffixes; ++step) {
        if (openPartial(partialNameOf(name_, step)))
            return true;
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

// The first name of the series from the meant one on that neither a file nor a partial file
// has; its partial file holds the number.
bool SessionFile::createNumberedPartial() {
    for (int step = 0; step < kMostNumbers; ++step) {
        const std::string name = series_.at(step);
        const int present = presence(pathOf(name));
        if (present < 0)
            return fail(errno);
        if (present > 0)
            continue;
        if (openPartial(partialNameOf(name))) {
            step_ = step;
            name_ = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

// Creates the partial file exclusively; false with errno when that fails.
bool SessionFile::openPartial(const std::string& partialName) {
    const int descriptor =
        ::open(pathOf(partialName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    file_ = ::fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(pathOf(partialName).c_str());
        errno = error;
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kWriteBuffer);
    partialName_ = partialName;
    return true;
}

void SessionFile::handOver() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
}

bool SessionFile::write(const void* bytes, std::size_t length) {
    if (file_ == nullptr)
        return false;
    if (std::fwrite(bytes, 1, length, file_) == length)
        return true;
    return fail(errno);
}

bool SessionFile::keep() {
    if (!created_ || kept_)
        return kept_;
    if (!closeFile() || !takeName()) {
        removePartial();
        return false;
    }
    kept_ = true;
    namer_.report({});
    return true;
}

void SessionFile::abandon() {
    removePartial();
    struct statvfs space {};
    if (::statvfs((folder_.empty() ? fs::path(".") : folder_).c_str(), &space) == 0 &&
        space.f_bavail == 0)
        fail(ENOSPC);
}

bool SessionFile::closeFile() {
    if (file_ == nullptr)
        return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed || fail(errno);
}

// Renames the partial file to its name or, when something took that name meanwhile, to the
// next free name of its series.
bool SessionFile::takeName() {
    const int most = series_.partialHoldsName() ? kMostNumbers : kMostSuffixes;
    for (int step = step_; step < most; ++step) {
        if (!mayTakeStep(step))
            continue;
        const std::string name = series_.at(step);
        const platform::Renamed renamed =
            platform::renameWithoutReplacing(pathOf(partialName_), pathOf(name));
        if (renamed == platform::Renamed::Done) {
            name_ = name;
            return true;
        }
        if (renamed == platform::Renamed::Failed)
            return fail(errno);
    }
    return fail(EEXIST);
}

// A numbered name other than the file's own is tried only when no file and no partial file
// has it.
bool SessionFile::mayTakeStep(int step) const {
    if (step == step_ || !series_.partialHoldsName())
        return true;
    const std::string name = series_.at(step);
    return presence(pathOf(name)) == 0 && presence(pathOf(partialNameOf(name))) == 0;
}

bool SessionFile::fail(int error) {
    problem_ = fileProblem(folder_, name_, error);
    namer_.report(problem_);
    return false;
}

void SessionFile::removePartial() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    if (!partialName_.empty())
        ::unlink(pathOf(partialName_).c_str());
    partialName_.clear();
}

} // namespace naming
