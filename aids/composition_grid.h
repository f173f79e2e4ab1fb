// The composition grid over a frame: the rule-of-thirds lines or a cross at the centre, drawn
// as 1-pixel lines in half-transparent white.
#pragma once

#include "frame_pixels.h"

namespace aids {

enum class GridMode { Off, Thirds, CentreCross };

// Thirds, then the centre cross, then off.
GridMode nextGridMode(GridMode mode);

// Draws the grid; skipped when the frame is unusable.
SkipReason drawGrid(const FramePixels& frame, GridMode mode);

} // namespace aids
