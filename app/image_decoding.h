// Pictures from encoded bytes, the format recognised from the content (JPEG, PNG and the
// other formats Qt's image plugins read).
#pragma once

#include <QImage>
#include <cstdint>

// The decoded picture, or a null image when the bytes are no picture Qt can read.
QImage decodePicture(const unsigned char* bytes, int32_t length);

// A live-view frame ready to be drawn on; raises ImageDecodeError when it does not decode.
QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length);
