#include "image_decoding.h"

#include "errors.h"
#include "jpeg_decoder.h"

#include <QPainter>

namespace {

QImage decodeWith(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options) {
    QImage picture = decodeJpeg(bytes, length, options);
    if (picture.isNull() && bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length);
    return picture;
}

// Bilinear filtering: several times cheaper than QImage's area-averaging scale, and as
// sharp for the small steps between a camera frame and the display. Drawn in bands of rows
// that Qt draws on this thread: handing a whole frame to its thread pool costs more CPU time
// than it saves.
QImage stretched(const QImage& picture, QSize size) {
    constexpr int kBandRows = 64;
    QImage result(size, QImage::Format_RGB32);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect target(QPoint(0, 0), size);
    for (int top = 0; top < size.height(); top += kBandRows) {
        painter.setClipRect(QRect(0, top, size.width(), kBandRows));
        painter.drawImage(target, picture);
    }
    return result;
}

} // namespace

QImage decodePicture(const unsigned char* bytes, int32_t length) {
    return decodeWith(bytes, length, {});
}

QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length, QSize devicePixels,
                           QSize* fullSize) {
    QSize jpegSize;
    QImage frame = decodeJpeg(bytes, length, {devicePixels, false, &jpegSize});
    if (frame.isNull() && bytes != nullptr && length > 0) {
        frame.loadFromData(bytes, length);
        jpegSize = frame.size();
    }
    if (frame.isNull())
        throw ImageDecodeError();
    if (fullSize != nullptr)
        *fullSize = jpegSize;
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame.convertTo(QImage::Format_RGB32);
    if (devicePixels.isEmpty() || frame.size() == devicePixels)
        return frame;
    return stretched(frame, devicePixels);
}
