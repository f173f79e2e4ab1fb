// The histogram drawn over a corner of the frame, half transparent: the luma as a light area,
// red, green and blue as lines, over the picture darkened to half. The panel is a quarter of
// the frame's width (64 to 512 pixels) and half as high as it is wide.
#pragma once

#include "frame_pixels.h"
#include "histogram.h"

#include <QRect>

namespace aids {

// Where the panel lies in a frame of that size; empty when the frame is too small for it.
QRect histogramPanelRect(QSize frame, Qt::Corner corner);

// Draws the histogram in its panel; skipped when the frame is unusable or too small.
SkipReason drawHistogramPanel(const FramePixels& frame, const Histogram& histogram,
                              Qt::Corner corner = Qt::BottomRightCorner);

} // namespace aids
