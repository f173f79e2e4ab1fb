// The pictures and movies in the session's folder, as the API lists and serves them: regular
// files under the folder (subfolders included), without hidden files (partial files among
// them), symbolic links and camera modules. A name is a path relative to the folder; one that
// would lead outside it is refused.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace remote {

struct SessionFile {
    QString name; // relative to the folder, '/' between parts
    qint64 size = 0;
    QDateTime modified;
};

class SessionFiles {
  public:
    // folder gives the session's folder at each call (it may change while the program runs).
    explicit SessionFiles(std::function<QString()> folder) : folder_(std::move(folder)) {}

    // Newest first (by modification time, then by name).
    QList<SessionFile> list() const;

    // The file's path when name is a listed file; nothing for a name that is malformed, leads
    // outside the folder or names no such file.
    std::optional<QString> resolve(const QString& name) const;

    // Whether name could be a file's name in the folder at all (no "..", no hidden part, no
    // absolute path).
    static bool wellFormed(const QString& name);

  private:
    static bool listed(const QString& fileName);

    std::function<QString()> folder_;
};

} // namespace remote
