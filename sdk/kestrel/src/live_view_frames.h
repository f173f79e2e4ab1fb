// Pre-encoded live-view frames: a loop of the moving scene per frame size, each frame encoded
// on first use and then served by copying. UI thread only.
#pragma once

#include "camera_card.h"

#include <map>
#include <utility>
#include <vector>

namespace kestrel_sdk {

class LiveViewFrames {
  public:
    static constexpr int kLoopLength = 30;
    static constexpr int kQuality = 80;

    // The JPEG of frame index (taken modulo the loop) at the given size.
    SharedBytes frame(int width, int height, int index);

  private:
    static constexpr size_t kMaxSizes = 4;
    std::map<std::pair<int, int>, std::vector<SharedBytes>> loops_;
};

LiveViewFrames& liveViewFrames();

} // namespace kestrel_sdk
