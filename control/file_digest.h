// The SHA-256 of a file's bytes, read in large chunks through OpenSSL's digest (several times
// faster than Qt's own where the processor has SHA instructions).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace control {

struct FileDigest {
    qint64 size = 0; // the bytes read and digested
    QByteArray sha256;
};

// Nothing when the file cannot be opened or read to its end.
std::optional<FileDigest> digestFile(const QString& name);

} // namespace control
