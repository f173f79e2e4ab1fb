/*
 * Fetches live-view frames through one single-shot precise timer that each cycle re-arms itself,
 * so at most one cycle is pending. Re-arming stops once live view is off or the program closes.
 */
#include "frame_loop.h"

#include "camera_control.h"

namespace control {

FrameLoop::FrameLoop(CameraControl& control) : QObject(&control), control_(control) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::cycle);
}

void FrameLoop::start() {
    timer_.start(0);
}

void FrameLoop::cycle() {
    if (!control_.liveViewRunning() || control_.closing())
        return;
    // Another camera operation is under way, so the cycle waits the retry pause instead of
    // fetching inside that operation's wait.
    if (control_.cameraInUse()) {
        timer_.start(control_.liveViewRetryMs);
        return;
    }
    const bool shown = !control_.fetchLiveViewFrame().empty();
    // Live view may have ended during the fetch. After a frame the next cycle runs at once; after
    // an empty frame it waits liveViewRetryMs.
    if (control_.liveViewRunning())
        timer_.start(shown ? 0 : control_.liveViewRetryMs);
}

} // namespace control
