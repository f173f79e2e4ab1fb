#include "image_decoding.h"

#include "errors.h"

namespace {

// Cameras send JPEG above all; naming it spares probing every image plugin. Anything else
// is recognised from its content.
const char* formatHint(const unsigned char* bytes, int32_t length) {
    const bool jpeg = length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    return jpeg ? "JPEG" : nullptr;
}

} // namespace

QImage decodePicture(const unsigned char* bytes, int32_t length) {
    QImage picture;
    if (bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length, formatHint(bytes, length));
    return picture;
}

QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length) {
    QImage frame = decodePicture(bytes, length);
    if (frame.isNull())
        throw ImageDecodeError();
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame.convertTo(QImage::Format_RGB32);
    return frame;
}
