#include "image_decoding.h"

#include "errors.h"

QImage decodePicture(const unsigned char* bytes, int32_t length) {
    QImage picture;
    if (bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length);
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
