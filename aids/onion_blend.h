// The onion skin's blend of a row of the last picture over a row of the live picture.
#pragma once

#include <QRgb>
#include <cstdint>

namespace aids {

// `picture` over `live` at sharePercent of the picture into `blended`, each channel rounded to
// the nearest value: live + (picture - live) * share / 100.
void blendRow(const QRgb* live, const QRgb* picture, int width, uint16_t sharePercent,
              QRgb* blended);

} // namespace aids
