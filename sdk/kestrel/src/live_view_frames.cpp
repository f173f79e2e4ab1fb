#include "live_view_frames.h"

#include "jpeg_encoder.h"
#include "scene_renderer.h"

namespace kestrel_sdk {

SharedBytes LiveViewFrames::frame(int width, int height, int index) {
    auto key = std::make_pair(width, height);
    auto loop = loops_.find(key);
    if (loop == loops_.end()) {
        if (loops_.size() >= kMaxSizes)
            loops_.clear();
        loop = loops_.emplace(key, std::vector<SharedBytes>(kLoopLength)).first;
    }
    int position = ((index % kLoopLength) + kLoopLength) % kLoopLength;
    SharedBytes& cached = loop->second[position];
    if (cached == nullptr) {
        cached = std::make_shared<const Bytes>(
            encodeJpeg(renderLiveFrame(width, height, position, kLoopLength), kQuality));
    }
    return cached;
}

LiveViewFrames& liveViewFrames() {
    static LiveViewFrames instance;
    return instance;
}

} // namespace kestrel_sdk
