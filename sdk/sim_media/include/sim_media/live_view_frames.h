// Pre-encoded live-view frames: a loop of the moving scene per frame size and lens view (focus
// position and zoom region), each frame encoded on first use and then served by copying. The
// scenes behind the loops are kept too, so a lens step re-blurs sharp planes instead of drawing
// them again. A few recent loops and scenes are kept. One thread only.
#pragma once

#include "sim_media/bytes.h"
#include "sim_media/depth_scene.h"
#include "sim_media/lens.h"
#include "sim_media/scene_renderer.h"

#include <list>
#include <memory>
#include <vector>

namespace sim_media {

class LiveViewFrames {
  public:
    static constexpr int kLoopLength = 30;
    static constexpr int kQuality = 80;

    explicit LiveViewFrames(SceneStyle style = SceneStyle{}) : style_(style) {}

    // The JPEG of frame index (taken modulo the loop) at the given size through the lens view;
    // by default as the camera shows it after start-up.
    SharedBytes frame(int width, int height, int index, const LensView& lens = LensView{});

  private:
    static constexpr size_t kMaxLoops = 4;
    static constexpr size_t kMaxScenes = 2;

    struct Loop {
        int width;
        int height;
        LensView lens;
        std::vector<SharedBytes> frames;
    };

    Loop& loopFor(int width, int height, const LensView& lens);
    DepthScene& sceneFor(int width, int height, const FrameRegion& view);

    SceneStyle style_;
    std::list<Loop> loops_;                         // most recently used first
    std::list<std::unique_ptr<DepthScene>> scenes_; // most recently used first
};

} // namespace sim_media
