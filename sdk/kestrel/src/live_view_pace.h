// The pace of the camera's live view: a short start-up after the PC output goes on, then a
// new frame every frame period. A download takes the newest frame; when that one was
// fetched already it waits inside the call, at most one period, for the next. Delays scale
// with the time factor; without pacing (time factor 0 or no frame rate) every download takes
// the next frame at once. UI thread only.
#pragma once

#include "sim_timing.h"

#include <optional>

namespace kestrel_sdk {

// From the PC output switched on to the first frame, at time factor 1.
constexpr double kLiveViewStartupMilliseconds = 300;

class LiveViewPace {
  public:
    // The PC output went on: the start-up begins and frames are counted from 0.
    void start();
    void stop();
    bool started() const { return firstFrameAt_.has_value(); }

    // The number of the frame a download made now receives, after waiting for it when the
    // newest one was fetched already; nothing while the camera is starting up.
    std::optional<long long> takeFrame(double framesPerSecond);
    // The number of the frame taken last; -1 before the first.
    long long lastTaken() const { return lastTaken_; }

  private:
    std::optional<Clock::time_point> firstFrameAt_;
    long long lastTaken_ = -1;
};

} // namespace kestrel_sdk
