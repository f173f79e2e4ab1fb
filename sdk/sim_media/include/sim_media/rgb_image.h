// An 8-bit RGB picture in memory with the few drawing operations the camera's scenes need.
#pragma once

#include "sim_media/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim_media {

struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

class RgbImage {
  public:
    RgbImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * 3; }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 3; }

    // Shapes are clipped to the picture.
    void fillRect(int x, int y, int width, int height, Rgb colour);
    void fillCircle(int centreX, int centreY, int radius, Rgb colour);
    // Draws text with the bitmap font, each font pixel a scale x scale square, on one line.
    void drawText(int x, int y, int scale, const std::string& text, Rgb colour);
    static int textWidth(const std::string& text, int scale);

  private:
    int width_;
    int height_;
    std::vector<uint8_t, BlockAllocator<uint8_t>> pixels_;
};

} // namespace sim_media
