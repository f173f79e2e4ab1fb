// Clipping warnings: highlights (any channel at its top value) marked with red stripes,
// shadows (every channel at zero) with blue ones. The stripes run diagonally, four pixels
// wide with four-pixel gaps, so that the picture shows between them.
#pragma once

#include <QRgb>
#include <cstdint>

namespace aids {

constexpr QRgb kClippedHighlightRgb = 0xFFFF0000;
constexpr QRgb kClippedShadowRgb = 0xFF0000FF;

// Whether pixel (x, y) lies on a stripe.
inline bool onStripe(int x, int y) {
    return ((x + y) & 4) == 0;
}

// Whether red, green or blue is 255: the inverted pixel has a zero byte among them (the
// alpha byte set so that it never counts). Arithmetic only, which the compiler vectorises.
inline bool clippedHighlight(QRgb pixel) {
    const uint32_t inverted = ~pixel | 0xFF000000;
    return ((inverted - 0x01010101) & ~inverted & 0x80808080) != 0;
}

inline bool clippedShadow(QRgb pixel) {
    return (pixel & 0x00FFFFFF) == 0;
}

} // namespace aids
