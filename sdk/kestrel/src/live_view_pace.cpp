/*
 * Implements the live-view pace. start places the first frame after the scaled start-up, and
 * takeFrame turns elapsed time into a frame number, sleeping when the newest frame was already
 * taken.
 */
#include "live_view_pace.h"

#include <algorithm>

namespace kestrel_sdk {

void LiveViewPace::start() {
    firstFrameAt_ = Clock::now() + scaledDelay(kLiveViewStartupMilliseconds);
    lastTaken_ = -1;
}

void LiveViewPace::stop() {
    firstFrameAt_.reset();
    lastTaken_ = -1;
}

std::optional<long long> LiveViewPace::takeFrame(double framesPerSecond) {
    // A takeFrame with no earlier start begins the start-up itself; at a nonzero time factor that
    // first call then returns nothing.
    if (!firstFrameAt_)
        start();
    const Clock::time_point now = Clock::now();
    if (now < *firstFrameAt_)
        return std::nullopt;
    const Clock::duration period =
        framesPerSecond > 0 ? scaledDelay(1000.0 / framesPerSecond) : Clock::duration::zero();
    if (period <= Clock::duration::zero())
        return ++lastTaken_;
    // Example: at 30 fps and factor 1 the period is about 33 ms, so 100 ms after the first frame
    // the newest is frame 3.
    const long long newest = (now - *firstFrameAt_) / period;
    if (newest > lastTaken_) {
        lastTaken_ = newest;
        return newest;
    }
    // The newest was taken already: move on to the next number and sleep until its due time, but
    // never longer than one period from now.
    ++lastTaken_;
    const Clock::time_point due =
        *firstFrameAt_ + std::chrono::duration_cast<Clock::duration>(period * lastTaken_);
    sleepUntil(std::min(due, now + period));
    return lastTaken_;
}

} // namespace kestrel_sdk
