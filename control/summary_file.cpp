/*
 * Writes the summary JSON without ever exposing a half-written file: the whole document goes first
 * into a hidden partial file in the same folder, then that file is renamed to the first free name.
 * The rename refuses to replace, so a taken name moves on to the next number, up to kMostNumbers
 * tries.
 */
#include "summary_file.h"

#include "platform/file_rename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryFile>

namespace control {

namespace {

constexpr int kMostNumbers = 1000;

QString candidate(const QString& folder, const QString& stem, int number) {
    // Number 1 is the bare stem, e.g. sequence-20240101-120000.json is followed by
    // sequence-20240101-120000-2.json.
    const QString name = number == 1 ? stem + QStringLiteral(".json")
                                     : QStringLiteral("%1-%2.json").arg(stem).arg(number);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// The whole document into a hidden partial file of its own.
QString writePartial(const QString& folder, const QByteArray& bytes, QString& error) {
    const QString pattern = QStringLiteral(".sequence-XXXXXX.json.part");
    QTemporaryFile part(folder.isEmpty() ? pattern : QDir(folder).filePath(pattern));
    // The partial file must outlive this object to be renamed, so it is removed by hand on every
    // failure path instead.
    part.setAutoRemove(false);
    if (!part.open()) {
        error = part.errorString();
        return QString();
    }
    // A short write or a failed flush both count as failure.
    if (part.write(bytes) != bytes.size() || !part.flush()) {
        error = part.errorString();
        part.remove();
        return QString();
    }
    return part.fileName();
}

} // namespace

QString writeSummaryFile(const QString& folder, const QDateTime& started,
                         const QJsonObject& summary, QString& error) {
    // The stem has one-second resolution, so sequences started within the same second share it and
    // differ only by number.
    const QString stem =
        QStringLiteral("sequence-") + started.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString partial =
        writePartial(folder, QJsonDocument(summary).toJson(QJsonDocument::Indented), error);
    if (partial.isEmpty())
        return QString();
    for (int number = 1; number <= kMostNumbers; ++number) {
        const QString path = candidate(folder, stem, number);
        const platform::Renamed renamed = platform::renameWithoutReplacing(
            QFile::encodeName(partial).toStdString(), QFile::encodeName(path).toStdString());
        if (renamed == platform::Renamed::Done)
            return path;
        // A Failed rename ends the search; any other answer that is not Done tries the next
        // number.
        if (renamed == platform::Renamed::Failed)
            break;
    }
    error = QStringLiteral("no free name for %1").arg(stem);
    QFile::remove(partial);
    return QString();
}

} // namespace control
