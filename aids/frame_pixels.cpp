/*
 * Checks that a 32-bit pixel layout is consistent, and wraps a QImage's pixels in one, either
 * writable or read-only. Wrapping itself checks only the image's format, not the layout.
 */
#include "frame_pixels.h"

#include "reason_text.h"

namespace aids {

namespace {

SkipReason whyNot32Bit(const QImage& frame) {
    if (frame.isNull())
        return "frame has no pixels";
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        return "frame is not 32-bit RGB";
    return std::nullopt;
}

} // namespace

SkipReason whyUnusable(const ReadOnlyPixels& pixels) {
    if (pixels.bits == nullptr)
        return "frame has no pixels";
    if (pixels.width <= 0 || pixels.height <= 0)
        return "frame is " + sizeText(pixels.width, pixels.height);
    const qsizetype rowBytes = qsizetype{pixels.width} * 4;
    if (pixels.bytesPerLine < rowBytes)
        return "frame rows of " + std::to_string(pixels.bytesPerLine) + " bytes are shorter than " +
               std::to_string(pixels.width) + " pixels";
    // The last row needs only its pixels, not a full stride: width 10, height 3 and 48 bytes per
    // line need 48 * 2 + 40 = 136 bytes.
    const qsizetype needed = pixels.bytesPerLine * (pixels.height - 1) + rowBytes;
    if (pixels.byteCount < needed)
        return "frame " + sizeText(pixels.width, pixels.height) + " needs " +
               std::to_string(needed) + " bytes, has " + std::to_string(pixels.byteCount);
    return std::nullopt;
}

Checked<FramePixels> framePixels(QImage& frame) {
    if (SkipReason why = whyNot32Bit(frame))
        return Checked<FramePixels>::skipped(*why);
    // The non-const bits() detaches a shared image, so writes do not show in its copies.
    uchar* bits = frame.bits();
    return FramePixels{bits, frame.width(), frame.height(), frame.bytesPerLine(),
                       frame.sizeInBytes()};
}

Checked<ReadOnlyPixels> framePixels(const QImage& frame) {
    if (SkipReason why = whyNot32Bit(frame))
        return Checked<ReadOnlyPixels>::skipped(*why);
    return ReadOnlyPixels{frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine(),
                          frame.sizeInBytes()};
}

} // namespace aids
