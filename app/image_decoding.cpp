#include "image_decoding.h"

#include "errors.h"
#include "frame_scaling.h"
#include "jpeg_decoder.h"

namespace {

QImage decodeWith(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options) {
    QImage picture = decodeJpeg(bytes, length, options);
    if (picture.isNull() && bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length);
    return picture;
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
    return scaledBilinear(frame, devicePixels);
}
