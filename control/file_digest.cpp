/*
 * Computes a file's SHA-256 and byte count by streaming it through an OpenSSL digest context one
 * chunk at a time. The context lives in a unique_ptr whose deleter is EVP_MD_CTX_free, so it is
 * freed on every return path. Any failure while opening, allocating, initialising, reading,
 * updating or finalising returns nullopt rather than a partial digest.
 */
#include "file_digest.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace control {

namespace {

// 1 << 20 is 1048576 bytes; the buffer of this size is allocated once and reused for every read.
constexpr qint64 kChunkBytes = 1 << 20;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

} // namespace

std::optional<FileDigest> digestFile(const QString& name) {
    QFile file(name);
    const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The context is created before this check, so the deleter frees it even when only the open
    // fails.
    if (!file.open(QIODevice::ReadOnly) || context == nullptr ||
        EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::vector<char> chunk(kChunkBytes);
    FileDigest digest;
    for (;;) {
        // QFile::read returns -1 on error and 0 at end of file; otherwise it returns the count
        // read, which may be less than kChunkBytes.
        const qint64 read = file.read(chunk.data(), kChunkBytes);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), chunk.data(), static_cast<size_t>(read)) != 1)
            return std::nullopt;
        // A file of 2621440 bytes is read as 1048576, 1048576 and 524288 bytes, then 0, so size
        // ends at 2621440.
        digest.size += read;
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), value, &length) != 1)
        return std::nullopt;
    // For SHA-256, length is 32, so only those 32 bytes of the EVP_MAX_MD_SIZE buffer are copied.
    digest.sha256 =
        QByteArray(reinterpret_cast<const char*>(value), static_cast<qsizetype>(length));
    return digest;
}

} // namespace control
