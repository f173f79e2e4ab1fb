// The AF frame of a live-view frame from the camera's focus information.
#pragma once

#include "kcsdk.h"

// Takes afFrameLeft/Right/Top/Bottom from the first valid, selected, in-focus point (within
// the points the record holds) and sets afInFocus; without such a point both stay as they are.
// A point whose right or bottom edge lies beyond the 32-bit range is passed over.
void takeAfFrame(const FocusInfo& focus);
