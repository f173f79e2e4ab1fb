// Serving live-view frames: one JPEG of the moving scene per download when the PC output is
// on and the next frame is due (about 30 per second at time factor 1), else "not ready".
#pragma once

#include "device.h"
#include "sdk_object.h"

namespace kestrel_sdk {

KcsError downloadLiveViewFrame(Device& device, LiveViewFrameObject& frame);

} // namespace kestrel_sdk
