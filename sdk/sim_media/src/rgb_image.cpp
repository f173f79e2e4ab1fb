/*
 * An opaque picture with three bytes per pixel, where every drawing call is clipped to the
 * picture's bounds. Circles are made of one-pixel-high rectangles, and text fills one
 * scale-by-scale square for each set bit of a glyph row. textWidth reports the span that drawText
 * covers, so a caller can size a backdrop before drawing the text.
 */
#include "sim_media/rgb_image.h"

#include "bitmap_font.h"

#include <algorithm>

namespace sim_media {
namespace {

// Each glyph is followed by one blank column; textWidth leaves out the one after the last glyph.
constexpr int kGlyphAdvance = kGlyphWidth + 1;

} // namespace

// Sizes below 1 are raised to 1, so the buffer is never empty.
RgbImage::RgbImage(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_ * 3) {}

void RgbImage::fillRect(int x, int y, int width, int height, Rgb colour) {
    // A rectangle wholly outside the picture, or one with zero or negative size, gives left >=
    // right or top >= bottom, and nothing is drawn.
    int left = std::max(x, 0);
    int right = std::min(x + width, width_);
    int top = std::max(y, 0);
    int bottom = std::min(y + height, height_);
    for (int row = top; row < bottom; ++row) {
        uint8_t* pixel = this->row(row) + left * 3;
        for (int column = left; column < right; ++column, pixel += 3) {
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
}

void RgbImage::fillCircle(int centreX, int centreY, int radius, Rgb colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        int halfWidth = 0;
        // halfWidth ends as the largest h with h² + dy² <= radius². For example, radius 2 and dy 1
        // give h = 1 (2 <= 4 but 5 > 4), so that row is 3 pixels wide. A negative radius draws no
        // rows.
        while ((halfWidth + 1) * (halfWidth + 1) + dy * dy <= radius * radius)
            ++halfWidth;
        fillRect(centreX - halfWidth, centreY + dy, 2 * halfWidth + 1, 1, colour);
    }
}

void RgbImage::drawText(int x, int y, int scale, const std::string& text, Rgb colour) {
    for (size_t index = 0; index < text.size(); ++index) {
        const uint8_t* rows = glyphRows(text[index]);
        int glyphX = x + static_cast<int>(index) * kGlyphAdvance * scale;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // The mask starts at bit 4 for column 0 and moves one bit right per column.
                if (rows[row] & (0x10 >> column))
                    fillRect(glyphX + column * scale, y + row * scale, scale, scale, colour);
            }
        }
    }
}

int RgbImage::textWidth(const std::string& text, int scale) {
    if (text.empty())
        return 0;
    // For example, three characters at scale 2 span (3 advances − 1) × 2 pixels.
    return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

} // namespace sim_media
