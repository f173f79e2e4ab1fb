/*
 * Paints one row of the histogram panel, at a given level, in place over the picture's pixels, one
 * column at a time.
 */
#include "panel_columns.h"

#include "half_blend.h"
#include "vector_clones.h"

namespace aids {

namespace {

constexpr QRgb kBackdropRgb = 0xFF000000;
constexpr QRgb kLumaRgb = 0xFFE0E0E0;
constexpr std::array<QRgb, 3> kLineRgb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

} // namespace

// Selections instead of branches, so that the compiler vectorises the loop.
AIDS_VECTOR_CLONES
void paintPanelRow(QRgb* pixels, const PanelColumns& columns, int level) {
    for (int column = 0; column < columns.count; ++column) {
        QRgb pixel = halfway(pixels[column], kBackdropRgb);
        // The layers blend in order: the darkened backdrop, then the luma area for levels up to
        // lumaTop, then the red, green and blue lines, each laid halfway over what lies below it.
        pixel = level <= columns.lumaTop[column] ? halfway(pixel, kLumaRgb) : pixel;
        for (int channel = 0; channel < 3; ++channel) {
            const bool onLine = level >= columns.lineLow[channel][column] &&
                                level <= columns.lineHigh[channel][column];
            pixel = onLine ? halfway(pixel, kLineRgb[channel]) : pixel;
        }
        pixels[column] = pixel;
    }
}

} // namespace aids
