/*
 * Steps queued with then() run during the click in run(), which blocks until live view ends: a
 * zero-interval timer fires poll from inside the loop's event dispatching. poll counts new frames
 * by image cache key, runs one step after each framesBetween_ new frames, and after the last step
 * clicks LiveView again. A second connection, which exists only during run, stops a run that
 * passes 30 s by clearing liveViewRunning.
 */
#include "live_view_steps.h"

#include "app_test_support.h"
#include "image_view.h"
#include "state/shared_state.h"
#include "tform2.h"
#include "window_globals.h"

#include <QElapsedTimer>

namespace app_test {

namespace {

constexpr qint64 kLimitMs = 30000;

} // namespace

LiveViewSteps::LiveViewSteps(int framesBetween) : framesBetween_(framesBetween) {
    connect(&timer_, &QTimer::timeout, this, &LiveViewSteps::poll);
}

LiveViewSteps& LiveViewSteps::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

bool LiveViewSteps::run() {
    QElapsedTimer running;
    running.start();
    // The lambda captures the local timer by reference, so it is disconnected before run returns.
    const QMetaObject::Connection limit = connect(&timer_, &QTimer::timeout, this, [&] {
        if (running.hasExpired(kLimitMs)) {
            timedOut_ = true;
            liveViewRunning = 0;
        }
    });
    timer_.start(0);
    click("LiveView");
    timer_.stop();
    disconnect(limit);
    return !timedOut_ && next_ == steps_.size();
}

QString LiveViewSteps::notReached() const {
    return QStringLiteral("step %1 of %2 (%3 frames shown since the last)")
        .arg(next_ + 1)
        .arg(steps_.size())
        .arg(framesSeen_);
}

// Counts the frames shown; runs the next step once enough have been, and ends live view after
// the last.
void LiveViewSteps::poll() {
    if (!liveViewRunning || Form2 == nullptr || Form2->Image1()->image().isNull())
        return;
    // A new image gets a new cache key, so several ticks on the same frame count it only once.
    const qint64 key = Form2->Image1()->image().cacheKey();
    if (key != lastKey_) {
        lastKey_ = key;
        ++framesSeen_;
    }
    if (framesSeen_ < framesBetween_)
        return;
    framesSeen_ = 0;
    if (next_ < steps_.size()) {
        steps_[next_++]();
        return;
    }
    click("LiveView");
}

} // namespace app_test
