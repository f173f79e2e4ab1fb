// A live-view frame's pixels as the aids read and write them: 32-bit words 0xAARRGGBB
// (QImage::Format_RGB32 or Format_ARGB32), rows bytesPerLine apart, in a buffer of byteCount
// bytes. Built over a QImage, or over a camera's buffer whose header gives the size.
// FramePixels may be written; ReadOnlyPixels only read.
#pragma once

#include "skip_reason.h"

#include <QImage>
#include <QSize>
#include <type_traits>

namespace aids {

template <typename Byte> struct PixelView {
    using Pixel = std::conditional_t<std::is_const_v<Byte>, const QRgb, QRgb>;

    Byte* bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    qsizetype byteCount = 0;

    QSize size() const { return {width, height}; }
    Pixel* row(int y) const { return reinterpret_cast<Pixel*>(bits + y * bytesPerLine); }
};

using FramePixels = PixelView<uchar>;
using ReadOnlyPixels = PixelView<const uchar>;

inline ReadOnlyPixels readOnly(const FramePixels& pixels) {
    return {pixels.bits, pixels.width, pixels.height, pixels.bytesPerLine, pixels.byteCount};
}

// Why the pixels cannot be used: none at all, no width or height, rows shorter than the
// width, or a buffer smaller than the size needs. Nothing when they can.
SkipReason whyUnusable(const ReadOnlyPixels& pixels);
inline SkipReason whyUnusable(const FramePixels& pixels) {
    return whyUnusable(readOnly(pixels));
}

// The frame's pixels, for writing (a shared image is detached); skipped when the frame is
// null or not 32-bit.
Checked<FramePixels> framePixels(QImage& frame);

// The frame's pixels, for reading only.
Checked<ReadOnlyPixels> framePixels(const QImage& frame);

} // namespace aids
