// Live-view frames decoded at a view's device pixels into pictures kept from frame to frame:
// a frame is decoded at the smallest JPEG scale that still covers the view (never at fewer
// pixels) into a buffer of its own, then scaled from there into the first of a few pictures
// that no one else holds any more. Once the sizes are settled a frame allocates nothing.
// Used on one thread.
#pragma once

#include "frame_scaling.h"

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>

class LiveViewDecoder {
  public:
    // Told, while a frame decodes, of the picture it decodes into and how many of its rows
    // (from the top) are final.
    using RowsReady = std::function<void(QImage& picture, int rows)>;

    // The frame at those device pixels (at its own size when they are empty), in a picture
    // that only the decoder holds: draw on it, then hand out copies. Raises ImageDecodeError
    // when the frame does not decode. fullSize, when given, receives the frame's own size
    // before any row is ready; rowsReady, when given, hears of the picture's rows as they
    // become final.
    QImage& decode(const unsigned char* bytes, int32_t length, QSize pixels,
                   QSize* fullSize = nullptr, const RowsReady& rowsReady = {});

    // The whole frame at its own size, valid until the next call. Raises ImageDecodeError.
    const QImage& decodeWhole(const unsigned char* bytes, int32_t length,
                              QSize* fullSize = nullptr);

    // A Format_RGB32 picture of that size that only the decoder holds, to draw into.
    QImage& freePicture(QSize pixels);

  private:
    class ViewSink;

    QImage& freeSlot();
    void decodeWithPlugins(const unsigned char* bytes, int32_t length, QSize* size);
    QImage& fromWhole(QSize pixels);

    // The frame as decoded, where it is not decoded straight into a picture.
    QImage decoded_;
    // The view holds the picture on show while the next one is drawn.
    std::array<QImage, 3> pictures_;
    FrameScaler scaler_;
};
