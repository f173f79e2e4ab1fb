/*
 * Reads the file names the drivers wrote into the shared savedFileNames table and turns each into
 * a SavedFile with its size and digest. Names are de-duplicated before reading, so each file is
 * hashed once, and indexes run 0, 1 and so on over the distinct names.
 */
#include "saved_files.h"

#include "driver_text.h"
#include "file_digest.h"
#include "state/shared_state.h"

#include <algorithm>

namespace control {

void forgetSavedFileNames() {
    // Clearing the first byte makes each entry an empty C string.
    savedFileNames[0][0] = '\0';
    savedFileNames[1][0] = '\0';
}

QList<SavedFile> savedFiles(Make make, int count, const std::filesystem::path& folder) {
    QStringList names;
    // count is clamped to kSavedFileNameCount, so a larger count never reads past the table.
    for (int entry = 0; entry < std::min(count, kSavedFileNameCount); ++entry) {
        const QString name = driverText(savedFileNames[entry], kSavedFileNameLength);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    QList<SavedFile> files;
    for (const QString& name : names)
        files << readBack(make, name, static_cast<int>(files.size()), folder);
    return files;
}

SavedFile readBack(Make make, const QString& name, int index, const std::filesystem::path& folder) {
    SavedFile file{make, name, -1, {}, index};
    const QString path =
        folder.empty() ? name : QString::fromStdString((folder / name.toStdString()).string());
    if (const std::optional<FileDigest> digest = digestFile(path)) {
        file.size = digest->size;
        file.sha256 = digest->sha256;
    }
    return file;
}

} // namespace control
