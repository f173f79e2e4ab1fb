/*
 * Serves live-view frames against the camera's clock. planFrameGet refuses a call while live view
 * is off or still starting, and otherwise hands back a FrameGet. Its step is retried until a frame
 * newer than the last one chosen exists; that frame is then built, possibly cut short, and kept as
 * currentFrame for copyFrame to copy out. switchLiveView resets the frame counter and the focus
 * hold. startContrastAf records the frame and time from which focusHeld measures the hold.
 */
#include "live_view.h"

#include "capability_commands.h"
#include "frame_builder.h"
#include "lens_controls.h"

#include <algorithm>
#include <cstring>

namespace heron_module {
namespace {

// At time factor 0, or with no frame rate, frames are not paced: each get takes the next frame
// number at once.
bool paced(const LiveViewState& live) {
    return timeFactor() > 0 && live.framesPerSecond > 0;
}

Clock::time_point firstFrameDue(const LiveViewState& live) {
    return live.startedAt + scaledDelay(kLiveViewStartMilliseconds);
}

Clock::duration framePeriod(const LiveViewState& live) {
    return scaledDelay(1000.0 / live.framesPerSecond);
}

Clock::time_point frameDue(const LiveViewState& live, int64_t number) {
    return firstFrameDue(live) + framePeriod(live) * number;
}

// The newest frame the camera has made by now; -1 while it is starting up.
int64_t newestFrame(const LiveViewState& live, Clock::time_point now) {
    Clock::time_point first = firstFrameDue(live);
    if (now < first)
        return -1;
    // The one-tick floor keeps the division from dividing by zero when the scaled period rounds
    // down to nothing.
    Clock::duration period = std::max(framePeriod(live), Clock::duration(1));
    // At factor 1 and 30 frames per second, the first frame is due 400 ms after the start and the
    // period is about 33.3 ms. At 500 ms, (500 - 400) / 33.3 gives frame 3.
    return (now - first) / period;
}

class FrameGet : public Operation {
  public:
    explicit FrameGet(const Call& call) : call_(call) {}
    std::optional<int32_t> step(Clock::time_point& retryAt) override;

  private:
    Call call_;
};

std::optional<int32_t> FrameGet::step(Clock::time_point& retryAt) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call_, target, entry))
        return result;
    LiveViewState& live = target.camera->liveView;
    if (!live.on)
        return HMD_ERR_BUSY;
    // Takes the frame after the last one fetched. With pacing, it jumps ahead to the newest frame
    // made, so frames the program was too slow for are skipped.
    int64_t chosen = live.lastChosen + 1;
    if (paced(live)) {
        int64_t newest = newestFrame(live, Clock::now());
        if (newest < chosen) {
            // No new frame exists yet, so the operation asks to be stepped again when frame
            // `chosen` is due.
            retryAt = frameDue(live, chosen);
            return std::nullopt;
        }
        chosen = newest;
    }
    live.lastChosen = chosen;
    sim_media::SharedBytes frame = buildFrame(*target.camera, chosen, focusHeld(live));
    // Each pending truncation cuts one frame to at most truncatedLength bytes.
    if (live.truncatedFrames > 0) {
        --live.truncatedFrames;
        size_t length = std::min(frame->size(), live.truncatedLength);
        frame = std::make_shared<const sim_media::Bytes>(frame->begin(), frame->begin() + length);
    }
    live.currentFrame = frame;
    CapArray* array = dataPointer<CapArray>(call_.data);
    // Reports the frame's byte length so the program can size its buffer for the get array that
    // copyFrame serves.
    array->count = static_cast<uint32_t>(frame->size());
    array->elementSize = 1;
    return HMD_OK;
}

} // namespace

int32_t switchLiveView(CameraState& camera, uint32_t value, Phase phase) {
    if (value > 1)
        return HMD_ERR_INVALID_PARAMETER;
    LiveViewState& live = camera.liveView;
    // Live view cannot be turned off while a movie is recording; the check runs in both phases.
    if (value == 0 && camera.movie.recording)
        return HMD_ERR_BUSY;
    // The Check phase, and a switch to the state already in force, change nothing, so repeating
    // "on" keeps the running frame count.
    if (phase == Phase::Check || (value == 1) == live.on)
        return HMD_OK;
    live.on = value == 1;
    // Switching either way restarts everything: zoom back to 1x, a new start time, no frame
    // chosen, no current frame and focus released.
    camera.lens.zoom = HMD_ZOOM_1X;
    live.startedAt = Clock::now();
    live.lastChosen = -1;
    live.currentFrame.reset();
    live.focusHeld = false;
    return HMD_OK;
}

int32_t startContrastAf(CameraState& camera, uint32_t value, Phase phase) {
    if (value != 0)
        return HMD_ERR_INVALID_PARAMETER;
    LiveViewState& live = camera.liveView;
    if (!live.on)
        return HMD_ERR_BUSY;
    if (phase == Phase::Run) {
        // Moves the lens to the AF target at once. The hold is counted from the last frame chosen
        // and from now.
        camera.lens.position = afTargetLensPosition(camera);
        live.focusHeld = true;
        live.focusedAt = Clock::now();
        live.focusedFrame = live.lastChosen;
    }
    return HMD_OK;
}

bool focusHeld(const LiveViewState& live) {
    // Focus holds for at most kFocusFrames frames after the AF, and also for only
    // kFocusMilliseconds, scaled, while time runs. At factor 0, only the frame limit applies.
    if (!live.focusHeld || live.lastChosen - live.focusedFrame > kFocusFrames)
        return false;
    return timeFactor() == 0 || Clock::now() < live.focusedAt + scaledDelay(kFocusMilliseconds);
}

Plan planFrameGet(const Call& call) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return Plan{result, nullptr};
    const LiveViewState& live = target.camera->liveView;
    // While frames are paced, a get before the start-up delay is over is refused rather than
    // queued.
    if (!live.on || (paced(live) && Clock::now() < firstFrameDue(live)))
        return Plan{HMD_ERR_BUSY, nullptr};
    return Plan{HMD_OK, std::make_unique<FrameGet>(call)};
}

int32_t copyFrame(const Call& call, Target& target, Phase phase) {
    if (target.object->type != HMD_OBJECT_SOURCE)
        return HMD_ERR_NOT_SUPPORTED;
    const sim_media::SharedBytes& frame = target.camera->liveView.currentFrame;
    if (frame == nullptr)
        return HMD_ERR_BUSY;
    CapArray* array = dataPointer<CapArray>(call.data);
    // The buffer rules match the list get: byte elements only, and a nonzero count needs a buffer.
    if (array->elementSize != 1 || (array->count != 0 && array->data == 0))
        return HMD_ERR_INVALID_PARAMETER;
    if (phase == Phase::Run) {
        // Copies at most the caller's count and reports the number of bytes copied.
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(array->count, frame->size()));
        if (count != 0)
            std::memcpy(dataPointer<unsigned char>(array->data), frame->data(), count);
        array->count = count;
    }
    return HMD_OK;
}

} // namespace heron_module
