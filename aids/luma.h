// The luma of a pixel, which the histogram counts and focus peaking compares.
#pragma once

#include <QRgb>
#include <cstdint>

namespace aids {

// 0 to 255: BT.601 weights in 256ths, rounded.
inline uint8_t lumaOf(QRgb pixel) {
    return static_cast<uint8_t>(
        (77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel) + 128) >> 8);
}

} // namespace aids
