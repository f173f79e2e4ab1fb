// Pre-encoded live-view frames: a loop of the moving scene per frame size, each frame encoded
// on first use and then served by copying. One thread only.
#pragma once

#include "sim_media/bytes.h"
#include "sim_media/scene_renderer.h"

#include <map>
#include <utility>
#include <vector>

namespace sim_media {

class LiveViewFrames {
  public:
    static constexpr int kLoopLength = 30;
    static constexpr int kQuality = 80;

    explicit LiveViewFrames(SceneStyle style = SceneStyle{}) : style_(style) {}

    // The JPEG of frame index (taken modulo the loop) at the given size.
    SharedBytes frame(int width, int height, int index);

  private:
    static constexpr size_t kMaxSizes = 4;
    SceneStyle style_;
    std::map<std::pair<int, int>, std::vector<SharedBytes>> loops_;
};

} // namespace sim_media
