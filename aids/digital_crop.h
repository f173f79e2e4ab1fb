// Magnifying where a camera has no zoom of its own: a region of the full-resolution frame
// scaled up (bilinear) to fill a picture of the view's size, whose buffer is reused.
#pragma once

#include "frame_pixels.h"

#include <QRect>

namespace aids {

// Fills the whole of `target` with the region of `source`. Skipped when either frame is
// unusable or the region does not lie inside the source.
SkipReason cropInto(const ReadOnlyPixels& source, QRect region, const FramePixels& target);

} // namespace aids
