// The Kestrel camera's live-view frames: the shared loop of pre-encoded frames in the Kestrel
// camera's look. UI thread only.
#pragma once

#include "media.h"

namespace kestrel_sdk {

LiveViewFrames& liveViewFrames();

} // namespace kestrel_sdk
