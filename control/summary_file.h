// The small JSON file a sequence leaves beside its pictures: sequence-<date>-<time>.json, with
// -2, -3... added when that name is taken. An existing file is never replaced, and the name
// appears only with the whole file.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace control {

// The file's path as written (relative to the working directory when folder is), or empty
// when it could not be written; why goes to error.
QString writeSummaryFile(const QString& folder, const QDateTime& started,
                         const QJsonObject& summary, QString& error);

} // namespace control
