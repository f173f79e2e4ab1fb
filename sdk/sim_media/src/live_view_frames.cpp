#include "sim_media/live_view_frames.h"

#include "sim_media/jpeg_encoder.h"

namespace sim_media {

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
            encodeJpeg(renderLiveFrame(width, height, position, kLoopLength, style_), kQuality));
    }
    return cached;
}

} // namespace sim_media
