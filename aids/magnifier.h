// Magnifier geometry: which region of the frame a 1x, 5x or 10x view shows (centred on the AF
// frame, kept inside the frame, moved in steps), and where the AF frame then lies in the
// magnified view. Frame, region and AF frame share one coordinate system: the camera's
// live-view coordinates for a camera's own zoom, the full-resolution frame's pixels for a
// digital crop.
#pragma once

#include "skip_reason.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace aids {

enum class Magnification { One = 1, Five = 5, Ten = 10 };

// 1x, then 5x, then 10x, then 1x again.
Magnification nextMagnification(Magnification magnification);

enum class RegionStep { Left, Right, Up, Down };

// A step moves the region this share of its side.
constexpr int kRegionStepDivisor = 4;

// The region shown at that magnification: each side the frame's divided by the factor
// (rounded, at least 1), centred on the AF frame's centre and moved inside the frame where it
// would cross an edge. Skipped when the AF frame's centre lies outside the frame.
Checked<QRect> magnifiedRegion(QSize frame, QRectF afFrame, Magnification magnification);

// The region moved one step that way and kept inside the frame. Skipped when the region does
// not lie inside the frame.
Checked<QRect> movedRegion(QSize frame, QRect region, RegionStep step);

// Why a region (the camera's reported zoom rectangle, say) cannot be shown: empty, or not
// inside the frame. Nothing when it can.
SkipReason whyRegionUnusable(QSize frame, QRect region);

// The AF frame in the pixels of a view of size `view` that shows the region. Skipped when the
// region cannot be shown or the AF frame lies wholly outside it.
Checked<QRectF> afFrameInView(QSize frame, QRect region, QRectF afFrame, QSizeF view);

} // namespace aids
