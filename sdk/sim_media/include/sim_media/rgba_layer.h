// One plane of the scene as a picture with coverage: premultiplied 8-bit RGBA, placed at an
// offset in the output picture, so a small object needs only a small layer.
#pragma once

#include "sim_media/bytes.h"
#include "sim_media/rgb_image.h"

#include <cstddef>
#include <cstdint>

namespace sim_media {

class RgbaLayer {
  public:
    static constexpr int kChannels = 4;

    // Transparent, width x height, its top-left at (left, top) of the output.
    RgbaLayer(int left, int top, int width, int height);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * kChannels; }
    const uint8_t* row(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_ * kChannels;
    }
    uint8_t* data() { return pixels_.data(); }

    // Opaque colour over pixels [from, to) of row y (layer coordinates, already clipped).
    void fillSpan(int y, int from, int to, Rgb colour);
    // Becomes the part of the output at (left, top), width x height, of the source layer: its
    // pixels where the two overlap, transparent elsewhere. Keeps its memory when it is large
    // enough.
    void takeArea(const RgbaLayer& source, int left, int top, int width, int height);
    // Draws the layer over the image, shifted by (dx, dy), clipped to the image.
    void drawOver(RgbImage& image, int dx = 0, int dy = 0) const;

  private:
    int left_;
    int top_;
    int width_;
    int height_;
    Bytes pixels_;
};

} // namespace sim_media
