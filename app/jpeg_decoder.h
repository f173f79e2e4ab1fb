// Direct JPEG decoding with libjpeg-turbo into 32-bit pictures: the fast path for camera
// pictures and live-view frames.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

// True when the bytes start like a JPEG file.
bool looksLikeJpeg(const unsigned char* bytes, int32_t length);

struct JpegDecodeOptions {
    // With a valid size the decoder scales down while decoding, to half, a quarter or an
    // eighth, as far as the picture still covers that size in both directions: far cheaper
    // than decoding in full and scaling afterwards, and no pixel less than the display shows.
    QSize atLeast;
    // Colour (sampled at half resolution in camera JPEGs) smoothly interpolated; without it
    // each colour sample covers its pixels, which decodes a good deal faster.
    bool smoothColour = true;
    // When set, receives the picture's own size as its header gives it (also when it is
    // decoded scaled down).
    QSize* fullSize = nullptr;
};

// The decoded picture (Format_RGB32), or a null image when libjpeg cannot decode it into
// 32-bit colour (not a JPEG, broken beyond the decoder's repair, or CMYK) or when the decoded
// picture would need more memory than Qt allows one image (QImageReader::allocationLimit).
QImage decodeJpeg(const unsigned char* bytes, int32_t length,
                  const JpegDecodeOptions& options = {});
