/*
 * Keeps the API token in a file. loadOrCreate reads the file with readPrivately and accepts its
 * contents only when isToken holds; otherwise it makes a token with newToken and stores it with
 * writePrivately, which replaces the file by a rename. Comparisons go through equalInConstantTime,
 * whose loop length depends only on the presented bytes.
 */
#include "api_token.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace remote {

namespace {

constexpr int kTokenBytes = 32;
constexpr qsizetype kTokenLength = 2 * kTokenBytes;

// Only exactly 64 lowercase hexadecimal digits count, which is what toHex produces; an uppercase,
// short or long file is replaced by a new token.
bool isToken(const QByteArray& text) {
    if (text.size() != kTokenLength)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

QByteArray newToken() {
    // Eight 32-bit words give the 32 random bytes, and toHex doubles them to 64 digits.
    std::array<quint32, kTokenBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), kTokenBytes).toHex();
}

QString systemError(const QString& what, const QString& path) {
    return QStringLiteral("%1 %2: %3")
        .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The token file's bytes, its mode made 0600 first; nothing when it does not exist.
std::optional<QByteArray> readPrivately(const QString& file, QString& error) {
    const QByteArray path = QFile::encodeName(file);
    // O_NOFOLLOW refuses a symbolic link in the file's place. A missing file (ENOENT) is no error:
    // the empty result tells the caller to make a token.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT)
            error = systemError(QStringLiteral("cannot read"), file);
        return std::nullopt;
    }
    struct stat status {};
    QByteArray bytes;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ((status.st_mode & 077) != 0 && ::fchmod(descriptor, 0600) != 0)) {
        error = systemError(QStringLiteral("cannot make private"), file);
    } else {
        // The buffer holds 64 digits, a newline and one byte more, so an overlong file reads past
        // 64 bytes and then fails isToken instead of matching on its first digits.
        char chunk[kTokenLength + 2];
        const ssize_t length = ::read(descriptor, chunk, sizeof chunk);
        if (length > 0)
            bytes = QByteArray(chunk, static_cast<qsizetype>(length)).trimmed();
    }
    ::close(descriptor);
    if (!error.isEmpty())
        return std::nullopt;
    return bytes;
}

// Writes the token into a new file of mode 0600 beside file, then renames it into place.
bool writePrivately(const QString& file, const QByteArray& token, QString& error) {
    const QString partial = file + QStringLiteral(".new");
    const QByteArray partialPath = QFile::encodeName(partial);
    ::unlink(partialPath.constData());
    const int descriptor =
        ::open(partialPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = systemError(QStringLiteral("cannot write"), partial);
        return false;
    }
    const QByteArray line = token + '\n';
    // The data is flushed before the rename, so the token file is replaced either by the whole new
    // line or not at all.
    const bool written = ::write(descriptor, line.constData(), static_cast<size_t>(line.size())) ==
                             static_cast<ssize_t>(line.size()) &&
                         ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written || ::rename(partialPath.constData(), QFile::encodeName(file).constData()) != 0) {
        error = systemError(QStringLiteral("cannot write"), file);
        ::unlink(partialPath.constData());
        return false;
    }
    return true;
}

} // namespace

QString ApiToken::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/camera-remote/api-token");
}

std::optional<ApiToken> ApiToken::loadOrCreate(const QString& file, QString& error) {
    // Cleared first because readPrivately reports a failure only through a non-empty error.
    error.clear();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the folder %1").arg(folder);
        return std::nullopt;
    }
    const std::optional<QByteArray> stored = readPrivately(file, error);
    if (!error.isEmpty())
        return std::nullopt;
    // An empty or malformed file falls through and is overwritten with a new token.
    if (stored && isToken(*stored))
        return ApiToken(*stored);
    QByteArray token = newToken();
    if (!writePrivately(file, token, error))
        return std::nullopt;
    return ApiToken(std::move(token));
}

bool ApiToken::matches(QByteArrayView presented) const {
    return equalInConstantTime(presented, value_);
}

bool equalInConstantTime(QByteArrayView a, QByteArrayView b) {
    // Every byte of a is compared, against b's byte or against itself when b is shorter.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    // Example: with a "abc" and b "ab", difference starts at 1 for the size mismatch and the third
    // byte is xored with itself. The loop takes three steps and returns false either way.
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto mine = static_cast<unsigned char>(a[i]);
        const auto theirs = i < b.size() ? static_cast<unsigned char>(b[i]) : mine;
        difference |= static_cast<unsigned>(mine ^ theirs);
    }
    return difference == 0;
}

} // namespace remote
