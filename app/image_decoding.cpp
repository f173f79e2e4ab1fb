#include "image_decoding.h"

#include "errors.h"
#include "jpeg_decoder.h"

namespace {

QImage decodeAtLeast(const unsigned char* bytes, int32_t length, QSize atLeast) {
    QImage picture = decodeJpeg(bytes, length, atLeast);
    if (picture.isNull() && bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length);
    return picture;
}

} // namespace

QImage decodePicture(const unsigned char* bytes, int32_t length) {
    return decodeAtLeast(bytes, length, QSize());
}

QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length, QSize devicePixels) {
    QImage frame = decodeAtLeast(bytes, length, devicePixels);
    if (frame.isNull())
        throw ImageDecodeError();
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame.convertTo(QImage::Format_RGB32);
    if (devicePixels.isEmpty() || frame.size() == devicePixels)
        return frame;
    return frame.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
