// Serving live-view frames: while the PC output is on, after a short start-up, each download
// gets the camera's next frame of the moving scene (about 30 per second at time factor 1);
// before that, and while the output is off, "not ready".
#pragma once

#include "device.h"
#include "sdk_object.h"

namespace kestrel_sdk {

KcsError downloadLiveViewFrame(Device& device, LiveViewFrameObject& frame);

// Whether live view goes to the PC (bit 1 of property 0x500).
bool liveViewToPc(const Device& device);

// The live-view output device (property 0x500) changes: the PC output's start-up begins
// when its bit goes on; when it goes off, live view leaves its zoom.
void liveViewOutputChanged(Device& device, int32_t previous, int32_t now);

} // namespace kestrel_sdk
