/*
 * Every shape is moved from scene pixels to output pixels through ViewTransform, clipped to the
 * PaintTarget's place in the output and painted as opaque spans in target coordinates. A pixel is
 * painted when its centre lies in the shape; firstCovered turns each edge into the first pixel on
 * or after it, so spans are half-open. Text is drawn font pixel by font pixel, or as one blended
 * band when it is finer than an output pixel.
 */
#include "view_canvas.h"

#include "bitmap_font.h"

#include <algorithm>
#include <cmath>

namespace sim_media {
namespace {

constexpr int kGlyphAdvance = kGlyphWidth + 1;
// The share of a glyph's cell that its ink covers, for print too fine to resolve.
constexpr int kInkShare = 35;

// For example, ink 25 and paper 240 at 35% give (875 + 15600) / 100 = 164.
Rgb blend(Rgb ink, Rgb paper, int inkPercent) {
    auto mixed = [inkPercent](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((a * inkPercent + b * (100 - inkPercent)) / 100);
    };
    return {mixed(ink.r, paper.r), mixed(ink.g, paper.g), mixed(ink.b, paper.b)};
}

} // namespace

// The view's size is kept at least 1e-6 to avoid dividing by zero. A view half the frame wide
// gives scaleX 2, and offsetX is the view's left edge in scene pixels.
ViewTransform::ViewTransform(int outputWidth, int outputHeight, const FrameRegion& view)
    : sceneWidth(outputWidth), sceneHeight(outputHeight), scaleX(1 / std::max(view.width, 1e-6)),
      scaleY(1 / std::max(view.height, 1e-6)), offsetX(view.x * outputWidth),
      offsetY(view.y * outputHeight) {}

int ViewCanvas::firstCovered(double from) {
    // Position 2.5 gives 2, since pixel 2's centre is at 2.5, and 2.6 gives 3. A span from 2.5 to
    // 4.5 therefore covers pixels 2 and 3.
    return static_cast<int>(std::ceil(from - 0.5));
}

void ViewCanvas::fillOutputRect(double left, double top, double right, double bottom, Rgb colour) {
    // Output coordinates become target coordinates by subtracting the target's left and top.
    int fromX = std::max(firstCovered(left) - target_.left(), 0);
    int toX = std::min(firstCovered(right) - target_.left(), target_.width());
    int fromY = std::max(firstCovered(top) - target_.top(), 0);
    int toY = std::min(firstCovered(bottom) - target_.top(), target_.height());
    // An empty width returns here; an empty height simply skips the row loop.
    if (fromX >= toX)
        return;
    for (int y = fromY; y < toY; ++y)
        target_.fillSpan(y, fromX, toX, colour);
}

void ViewCanvas::fillRect(double x, double y, double width, double height, Rgb colour) {
    fillOutputRect(transform_.outputX(x), transform_.outputY(y), transform_.outputX(x + width),
                   transform_.outputY(y + height), colour);
}

void ViewCanvas::fillCircle(double centreX, double centreY, double radius, Rgb colour) {
    double outX = transform_.outputX(centreX);
    double outY = transform_.outputY(centreY);
    double radiusX = radius * transform_.scaleX;
    double radiusY = radius * transform_.scaleY;
    if (radiusX <= 0 || radiusY <= 0)
        return;
    int fromY = std::max(firstCovered(outY - radiusY), target_.top());
    int toY = std::min(firstCovered(outY + radiusY), target_.top() + target_.height());
    for (int row = fromY; row < toY; ++row) {
        // across is the row centre's offset from the centre in units of radiusY. The half-width
        // uses radiusX, so a view with unequal scales turns a circle into an ellipse.
        double across = (row + 0.5 - outY) / radiusY;
        if (std::abs(across) >= 1)
            continue;
        double half = radiusX * std::sqrt(1 - across * across);
        int fromX = std::max(firstCovered(outX - half) - target_.left(), 0);
        int toX = std::min(firstCovered(outX + half) - target_.left(), target_.width());
        if (fromX < toX)
            target_.fillSpan(row - target_.top(), fromX, toX, colour);
    }
}

void ViewCanvas::fillRows(double top, double bottom, const std::function<Rgb(double)>& colourAt) {
    int fromY = std::max(firstCovered(transform_.outputY(top)), target_.top());
    int toY = std::min(firstCovered(transform_.outputY(bottom)), target_.top() + target_.height());
    for (int row = fromY; row < toY; ++row) {
        // This inverts outputY for the row's centre, so the colour matches the scene row that the
        // pixel shows.
        double sceneY = transform_.offsetY + (row + 0.5) / transform_.scaleY;
        target_.fillSpan(row - target_.top(), 0, target_.width(), colourAt(sceneY));
    }
}

void ViewCanvas::drawText(double x, double y, double glyphPixel, std::string_view text, Rgb ink,
                          Rgb paper) {
    if (text.empty())
        return;
    // When a font pixel covers less than one output pixel across, the whole line's box is filled
    // with ink blended kInkShare percent into paper.
    if (glyphPixel * transform_.scaleX < 1) {
        double width = (static_cast<double>(text.size()) * kGlyphAdvance - 1) * glyphPixel;
        fillRect(x, y, width, kGlyphHeight * glyphPixel, blend(ink, paper, kInkShare));
        return;
    }
    for (size_t index = 0; index < text.size(); ++index) {
        const uint8_t* rows = glyphRows(text[index]);
        double glyphX = x + static_cast<double>(index) * kGlyphAdvance * glyphPixel;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if (rows[row] & (0x10 >> column))
                    fillRect(glyphX + column * glyphPixel, y + row * glyphPixel, glyphPixel,
                             glyphPixel, ink);
            }
        }
    }
}

} // namespace sim_media
