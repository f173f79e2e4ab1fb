// The AF frame, the AF point and the zoom region of a live-view frame, from the camera's focus
// information and the frame's properties.
#pragma once

#include "kcsdk.h"

// Takes afFrameLeft/Right/Top/Bottom from the first valid, selected, in-focus point (within
// the points the record holds) and sets afInFocus; without such a point both stay as they are.
// A point whose right or bottom edge lies beyond the 32-bit range is passed over.
void takeAfFrame(const FocusInfo& focus);

// Takes the AF point of liveViewLens from the first valid, selected point (within the points
// the record holds), whatever its focus state; without one it stays as it is.
void takeAfPoint(const FocusInfo& focus);

// Takes the region the frame shows (its zoom rectangle) into liveViewLens; without one it stays
// as it is.
void takeShownRegion(KcsRef frame);
