// The last stage of the pass over a row: the clipping stripes and the peaking edges painted
// over what the row shows (the live pixels, or the onion skin's blend of them), an edge over
// a stripe. Clipping is judged on the pixels as the camera sent them.
#pragma once

#include <QRgb>
#include <cstdint>

namespace aids {

struct RowPaint {
    const QRgb* shown = nullptr; // what the row shows under the marks: the row itself or a blend
    bool clipping = false;
    const uint8_t* edges = nullptr; // 1 where peaking found an edge, 0 elsewhere
    QRgb edgeRgb = 0;
};

void paintRow(QRgb* pixels, int width, int y, const RowPaint& paint);

} // namespace aids
