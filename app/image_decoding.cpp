/*
 * Decodes through the direct JPEG decoder first, with Qt's readers as the fallback; each live-view
 * frame gets a fresh LiveViewDecoder.
 */
#include "image_decoding.h"

#include "jpeg_decoder.h"
#include "live_view_decoder.h"

QImage decodePicture(const unsigned char* bytes, int32_t length) {
    QImage picture = decodeJpeg(bytes, length);
    // Non-JPEG bytes and CMYK JPEGs reach Qt's plugins, while empty input stays null.
    if (picture.isNull() && bytes != nullptr && length > 0)
        picture.loadFromData(bytes, length);
    return picture;
}

QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length, QSize devicePixels,
                           QSize* fullSize) {
    LiveViewDecoder decoder;
    return decoder.decode(bytes, length, devicePixels, fullSize);
}
