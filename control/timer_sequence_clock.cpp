/*
 * Keeps one pending wake-up: wakeAt replaces any earlier one, and each timeout restarts the timer
 * until the steady clock reaches the target, then runs the callback once.
 */
#include "timer_sequence_clock.h"

#include <algorithm>

namespace control {

namespace {

// One hour is the longest single wait; a later wake-up fires early and timeout sets the timer
// again.
constexpr long long kLongestTimerMs = 3600 * 1000;

} // namespace

TimerSequenceClock::TimerSequenceClock() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { timeout(); });
}

SequenceClock::TimePoint TimerSequenceClock::now() const {
    return std::chrono::steady_clock::now();
}

void TimerSequenceClock::wakeAt(TimePoint when, std::function<void()> wake) {
    when_ = when;
    wake_ = std::move(wake);
    startTimer();
}

void TimerSequenceClock::cancel() {
    timer_.stop();
    wake_ = nullptr;
}

// The timer counts whole milliseconds: it is set to the first one at or after when.
void TimerSequenceClock::startTimer() {
    // Rounding up keeps the timer from firing early: 2.3 ms waits 3 ms; a target already passed
    // waits 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when_ - now());
    timer_.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, kLongestTimerMs)));
}

void TimerSequenceClock::timeout() {
    if (now() < when_) {
        startTimer();
        return;
    }
    // The callback is taken out and cleared before it runs, so it can call wakeAt for the next
    // wake-up without that being erased.
    std::function<void()> wake = std::move(wake_);
    wake_ = nullptr;
    if (wake)
        wake();
}

} // namespace control
