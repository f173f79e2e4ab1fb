/*
 * Allocates pictures whose rows are padded to whole cache lines and start at a chosen offset into
 * one, and copies a 32-bit picture into that layout row by row.
 */
#include "aligned_image.h"

#include <cstdlib>
#include <cstring>

namespace aids {

namespace {

void freePixels(void* block) {
    std::free(block);
}

} // namespace

QImage alignedImage(QSize size, QImage::Format format, int rowOffset) {
    if (size.isEmpty())
        return {};
    const qsizetype rowBytes = qsizetype{4} * size.width();
    // The row's bytes rounded up to a multiple of kCacheLine: a width of 100 gives 400 bytes and a
    // stride of 448.
    const qsizetype stride = (rowBytes + kCacheLine - 1) / kCacheLine * kCacheLine;
    // The offset rounded up to a cache line of its own after the last row.
    const auto bytes =
        static_cast<size_t>(stride) * static_cast<size_t>(size.height()) + kCacheLine;
    // The size is a multiple of kCacheLine, as aligned_alloc requires.
    void* block = std::aligned_alloc(kCacheLine, bytes);
    if (block == nullptr)
        return {};
    return QImage(static_cast<uchar*>(block) + rowOffset, size.width(), size.height(), stride,
                  format, freePixels, block);
}

QImage alignedCopy(const QImage& picture) {
    QImage copy = alignedImage(picture.size(), picture.format());
    if (copy.isNull())
        return copy;
    const auto rowBytes = static_cast<size_t>(4) * static_cast<size_t>(picture.width());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(copy.scanLine(y), picture.constScanLine(y), rowBytes);
    return copy;
}

} // namespace aids
