/*
 * Swaps in sleep and clock hooks: each sleep is recorded and adds to slept_, and the clock reads
 * the construction time plus slept_; the destructor puts back the hooks it replaced.
 */
#include "sleep_recorder.h"

#include "platform/sleep.h"

SleepRecorder::SleepRecorder() : start_(std::chrono::steady_clock::now()) {
    previousSleep_ = platform::setSleepHook([this](int milliseconds) {
        sleeps_.push_back(milliseconds);
        slept_ += std::chrono::milliseconds(milliseconds);
    });
    previousClock_ = platform::setClockHook([this] { return start_ + slept_; });
}

SleepRecorder::~SleepRecorder() {
    platform::setSleepHook(std::move(previousSleep_));
    platform::setClockHook(std::move(previousClock_));
}
