/*
 * Lists the session folder's files and maps an API name back to a real path. list walks the folder
 * and its subfolders on each call, since folder_ is asked anew each time, and sorts the result
 * newest first. resolve applies the same hidden-file and ".hmd" filter as list, plus the name
 * checks, and then compares real paths, so it serves only names that list could show.
 */
#include "session_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

namespace remote {

namespace {

// A folder of more entries than this is listed in part.
constexpr int kMostListedFiles = 100000;

// The path with every link, "." and ".." resolved; empty when it does not exist.
QString resolvedPath(const QString& path) {
    // Given a null buffer, realpath allocates the result, which is released with std::free below.
    // It returns null when the path cannot be resolved.
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr)
        return {};
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

} // namespace

bool SessionFiles::listed(const QString& fileName) {
    // The comparison ignores case, so "A.HMD" is left out as well.
    return !fileName.startsWith(QLatin1Char('.')) &&
           !fileName.endsWith(QLatin1String(".hmd"), Qt::CaseInsensitive);
}

bool SessionFiles::wellFormed(const QString& name) {
    // A backslash or a NUL character anywhere refuses the name.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // Splitting on '/' yields an empty part for a leading, doubled or trailing slash, so "/etc/x"
    // is refused. ".." starts with '.', so "a/../b" is refused too.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part.isEmpty() || part.startsWith(QLatin1Char('.')))
            return false;
    return true;
}

QList<SessionFile> SessionFiles::list() const {
    const QDir folder(folder_());
    QList<SessionFile> files;
    // NoSymLinks leaves links out of the listing; subfolders are walked as well.
    QDirIterator entries(folder.path(), QDir::Files | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    // The limit counts kept entries, so in a larger folder the iteration order decides which files
    // are kept before sorting.
    while (entries.hasNext() && files.size() < kMostListedFiles) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (!listed(info.fileName()))
            continue;
        files.append({folder.relativeFilePath(info.filePath()), info.size(), info.lastModified()});
    }
    std::sort(files.begin(), files.end(), [](const SessionFile& a, const SessionFile& b) {
        // Files with the same modification time are ordered by name, so repeated calls give the
        // same order.
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    return files;
}

// The file must be a regular file, no link, whose real path lies inside the folder's.
std::optional<QString> SessionFiles::resolve(const QString& name) const {
    // listed is applied only to the last part; hidden folders along the way are already refused by
    // wellFormed.
    if (!wellFormed(name) || !listed(name.section(QLatin1Char('/'), -1)))
        return std::nullopt;
    const QString folder = resolvedPath(folder_());
    if (folder.isEmpty())
        return std::nullopt;
    const QFileInfo file(folder + QLatin1Char('/') + name);
    // isSymLink tests only the final component. A link in a folder along the way is caught by the
    // real-path test below.
    if (file.isSymLink() || !file.isFile())
        return std::nullopt;
    const QString real = resolvedPath(file.filePath());
    // The trailing '/' keeps the folder "/data/s1" from matching "/data/s10/x", and it refuses the
    // folder itself.
    if (!real.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return real;
}

} // namespace remote
