// A colour laid half transparent over a pixel: each channel halfway between the two (rounded
// down), the result opaque.
#pragma once

#include <QRgb>

namespace aids {

inline QRgb halfway(QRgb pixel, QRgb colour) {
    return 0xFF000000 | (((pixel & 0xFEFEFE) >> 1) + ((colour & 0xFEFEFE) >> 1));
}

} // namespace aids
