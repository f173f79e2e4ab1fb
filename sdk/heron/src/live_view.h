// Live view on the camera's own clock: after it is switched on, a start-up in which no frame
// can be had, then frames at the camera's pace. A frame get completes with the newest frame not
// yet fetched, waiting for the next one when there is none; the get array copies that frame.
// Contrast AF (only while live view is on) focuses the lens on what lies under the AF area and
// holds focus for a while. Switching live view on or off leaves its zoom.
#pragma once

#include "call.h"
#include "camera_state.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

// At time factor 1.
constexpr double kLiveViewStartMilliseconds = 400;
constexpr int kFocusFrames = 60;
constexpr double kFocusMilliseconds = 2000;

int32_t switchLiveView(CameraState& camera, uint32_t value, Phase phase);
int32_t startContrastAf(CameraState& camera, uint32_t value, Phase phase);
bool focusHeld(const LiveViewState& live);

Plan planFrameGet(const Call& call);
int32_t copyFrame(const Call& call, Target& target, Phase phase);

} // namespace heron_module
