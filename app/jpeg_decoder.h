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

// Whether a picture's pixels can be decoded into as they are, for a picture of that size: only
// its holder uses them, and it has that size and Format_RGB32.
bool reusableFor(const QImage& picture, QSize size);

// Decodes into `picture`, reusing its pixels when no one else holds them and they have the
// decoded size and 32-bit format; false when decodeJpeg would give a null image (the picture
// then holds no valid frame).
bool decodeJpegInto(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options,
                    QImage& picture);

// Rows handed to libjpeg per read: at least two let it upsample colour straight into the
// picture, without a row of its own in between.
constexpr int kJpegRowsPerRead = 16;

// Where decodeJpegRows puts the decoded rows (4 bytes per pixel, as Format_RGB32), and what it
// tells of them as it goes.
class JpegRowSink {
  public:
    virtual ~JpegRowSink() = default;
    // The decoded size, before any row; false stops the decoding as failed.
    virtual bool start(QSize size) = 0;
    // Where row y goes. Rows are asked for in order, at most kJpegRowsPerRead ahead of those
    // decoded.
    virtual uchar* rowAt(int y) = 0;
    // Rows 0 to end - 1 are decoded.
    virtual void decodedUpTo(int end) = 0;
};

// Decodes into the sink's rows; false when decodeJpeg would give a null image.
bool decodeJpegRows(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options,
                    JpegRowSink& sink);
