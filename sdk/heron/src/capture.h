// The shutter (kCapability_Capture, kCapability_CaptureToMemory on a source): the start
// completes once the shutter has closed; the shot's items appear a little later, raw first,
// kept in the camera's memory (after the memory capture or with the save target on memory)
// or on its card.
#pragma once

#include "call.h"
#include "commands.h"

namespace heron_module {

// At time factor 1.
constexpr double kShutterMilliseconds = 120;
constexpr double kPictureMilliseconds = 350;
constexpr double kNextFileMilliseconds = 100;

Plan planCapture(const Call& call);

} // namespace heron_module
