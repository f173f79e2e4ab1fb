/*
 * A four-channel layer placed at (left, top) in the output picture, which starts fully
 * transparent. fillSpan paints opaque pixels, takeArea moves and resizes the layer and copies in
 * the part of another layer that overlaps it, and drawOver composites the layer onto an RgbImage.
 * The colour bytes are added to the target unscaled, so they are treated as already multiplied by
 * alpha.
 */
#include "sim_media/rgba_layer.h"

#include <algorithm>
#include <cstring>

namespace sim_media {
namespace {

// a * b / 255, rounded, for bytes.
uint8_t scaleByte(int value, int weight) {
    // These two lines compute the rounded value·weight/255 without dividing. For example, 255 and
    // 128 give (32768 + 128) >> 8 = 128.
    int product = value * weight + 128;
    return static_cast<uint8_t>((product + (product >> 8)) >> 8);
}

void blendPixel(const uint8_t* source, uint8_t* target) {
    int alpha = source[3];
    // Fully transparent pixels leave the target untouched, and fully opaque ones overwrite it.
    if (alpha == 0)
        return;
    if (alpha == 255) {
        std::memcpy(target, source, 3);
        return;
    }
    int rest = 255 - alpha;
    for (int channel = 0; channel < 3; ++channel)
        target[channel] =
            static_cast<uint8_t>(std::min(source[channel] + scaleByte(target[channel], rest), 255));
}

} // namespace

RgbaLayer::RgbaLayer(int left, int top, int width, int height)
    : left_(left), top_(top), width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_ * kChannels, 0) {}

void RgbaLayer::fillSpan(int y, int from, int to, Rgb colour) {
    uint8_t* pixel = row(y) + static_cast<size_t>(from) * kChannels;
    for (int x = from; x < to; ++x, pixel += kChannels) {
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = 255;
    }
}

void RgbaLayer::takeArea(const RgbaLayer& source, int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // The old pixels are cleared to transparent first, so any part not covered by source stays
    // empty.
    pixels_.assign(static_cast<size_t>(width_) * height_ * kChannels, 0);
    int fromX = std::max(left, source.left_);
    int toX = std::min(left + width_, source.left_ + source.width_);
    int fromY = std::max(top, source.top_);
    int toY = std::min(top + height_, source.top_ + source.height_);
    // Without horizontal overlap there is nothing to copy; without vertical overlap the row loop
    // below does not run.
    if (fromX >= toX)
        return;
    for (int y = fromY; y < toY; ++y)
        std::memcpy(row(y - top) + static_cast<size_t>(fromX - left) * kChannels,
                    source.row(y - source.top_) +
                        static_cast<size_t>(fromX - source.left_) * kChannels,
                    static_cast<size_t>(toX - fromX) * kChannels);
}

void RgbaLayer::drawOver(RgbImage& image, int dx, int dy) const {
    // dx and dy shift the whole layer, and the loops clip it to the image.
    int originX = left_ + dx;
    int originY = top_ + dy;
    int fromX = std::max(originX, 0);
    int toX = std::min(originX + width_, image.width());
    int fromY = std::max(originY, 0);
    int toY = std::min(originY + height_, image.height());
    for (int y = fromY; y < toY; ++y) {
        const uint8_t* source = row(y - originY) + static_cast<size_t>(fromX - originX) * kChannels;
        uint8_t* target = image.row(y) + static_cast<size_t>(fromX) * 3;
        for (int x = fromX; x < toX; ++x, source += kChannels, target += 3)
            blendPixel(source, target);
    }
}

} // namespace sim_media
