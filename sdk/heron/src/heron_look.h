// The Heron camera's look: its scene colours, and its loop of live-view and movie frames.
#pragma once

#include "sim_media/live_view_frames.h"
#include "sim_media/scene_renderer.h"

namespace heron_module {

const sim_media::SceneStyle& heronStyle();
sim_media::LiveViewFrames& heronFrames();

} // namespace heron_module
