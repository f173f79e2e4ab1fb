// The AF frame of a live-view frame from the camera's focus information.
#pragma once

#include "kcsdk.h"

// Takes afFrameLeft/Right/Top/Bottom from the first valid, selected, in-focus point (within
// the points the record holds) and sets afInFocus; without such a point both stay as they are.
void takeAfFrame(const FocusInfo& focus);
