/*
 * Serves live-view frames as JPEG bytes, rendering and encoding each one only the first time it is
 * asked for. Loops of kLoopLength frames are kept per size and lens view, and scenes per size and
 * view. Both lists are ordered most recent first and drop the least recent when full. Loops that
 * differ only in lens position share one scene.
 */
#include "sim_media/live_view_frames.h"

#include "sim_media/jpeg_encoder.h"

namespace sim_media {

SharedBytes LiveViewFrames::frame(int width, int height, int index, const LensView& lens) {
    Loop& loop = loopFor(width, height, lens);
    // Wraps any index into the loop, negative ones too: were the length 4, index -1 would be slot
    // 3.
    int position = ((index % kLoopLength) + kLoopLength) % kLoopLength;
    SharedBytes& cached = loop.frames[position];
    if (cached == nullptr) {
        DepthScene& scene = sceneFor(width, height, lens.view);
        cached = std::make_shared<const Bytes>(
            encodeJpeg(renderLiveFrame(scene, lens.lensPosition, position, kLoopLength), kQuality));
    }
    return cached;
}

LiveViewFrames::Loop& LiveViewFrames::loopFor(int width, int height, const LensView& lens) {
    for (auto loop = loops_.begin(); loop != loops_.end(); ++loop) {
        if (loop->width == width && loop->height == height && loop->lens == lens) {
            // Moving the found loop to the front keeps it alive and keeps references into it
            // valid.
            loops_.splice(loops_.begin(), loops_, loop);
            return loops_.front();
        }
    }
    if (loops_.size() >= kMaxLoops)
        loops_.pop_back();
    loops_.push_front(Loop{width, height, lens, std::vector<SharedBytes>(kLoopLength)});
    return loops_.front();
}

DepthScene& LiveViewFrames::sceneFor(int width, int height, const FrameRegion& view) {
    for (auto scene = scenes_.begin(); scene != scenes_.end(); ++scene) {
        const DepthScene& candidate = **scene;
        if (candidate.width() == width && candidate.height() == height &&
            candidate.view() == view) {
            scenes_.splice(scenes_.begin(), scenes_, scene);
            return *scenes_.front();
        }
    }
    if (scenes_.size() >= kMaxScenes)
        scenes_.pop_back();
    scenes_.push_front(std::make_unique<DepthScene>(width, height, style_, kTintNone, view));
    return *scenes_.front();
}

} // namespace sim_media
