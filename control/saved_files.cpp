#include "saved_files.h"

#include "driver_text.h"
#include "state/shared_state.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>

namespace control {

void forgetSavedFileNames() {
    savedFileNames[0][0] = '\0';
    savedFileNames[1][0] = '\0';
}

QList<SavedFile> savedFiles(Make make, int count) {
    QStringList names;
    for (int entry = 0; entry < std::min(count, kSavedFileNameCount); ++entry) {
        const QString name = driverText(savedFileNames[entry], kSavedFileNameLength);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    QList<SavedFile> files;
    for (const QString& name : names)
        files << readBack(make, name, static_cast<int>(files.size()));
    return files;
}

SavedFile readBack(Make make, const QString& name, int index) {
    SavedFile file{make, name, -1, {}, index};
    QFile bytes(name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!bytes.open(QIODevice::ReadOnly) || !hash.addData(&bytes))
        return file;
    file.size = bytes.size();
    file.sha256 = hash.result();
    return file;
}

} // namespace control
