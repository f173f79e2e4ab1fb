// Pictures from encoded bytes, the format recognised from the content: JPEG through
// libjpeg-turbo directly, PNG and the other formats through Qt's image plugins.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

// The decoded picture, or a null image when the bytes are no picture Qt can read.
QImage decodePicture(const unsigned char* bytes, int32_t length);

// A live-view frame ready to be drawn on, stretched to the display's device pixels (so that
// an outline drawn on it stays one pixel wide on screen). It is decoded at the smallest JPEG
// scale that still covers the display, never at fewer pixels. Raises ImageDecodeError when
// it does not decode. fullSize, when given, receives the frame's own size.
QImage decodeLiveViewFrame(const unsigned char* bytes, int32_t length, QSize devicePixels,
                           QSize* fullSize = nullptr);
