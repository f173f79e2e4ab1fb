// What each Heron fuzz target does with the opened camera, shared with the seed maker so that
// a recorded session replays call for call. Each checks what the window relies on afterwards.
#pragma once

#include "heron/heron_camera.h"

namespace heron_operations {

// The four name lists (ISO, quality, image size, white balance), then setting their current
// entries as the window does.
void nameLists(HeronCamera& camera);
// The AF mode codes and the AF area, then setting them.
void afModes(HeronCamera& camera);
// Live view on, two frames read through as the window would, live view off.
void liveView(HeronCamera& camera);
// A movie started and stopped: the new item found and its movie copied in chunks.
void movie(HeronCamera& camera);
// Lookups in the capability lists read at start-up: battery, AF area, live-view switch.
void capabilities(HeronCamera& camera);
// Commands whose waits take the module's events, progress reports and UI requests.
void events(HeronCamera& camera);

} // namespace heron_operations
