// Records the driver's sleeps instead of sleeping, for the life of the object. The platform
// clock stands still meanwhile except that each sleep moves it on by the time slept, so
// waits with time limits run their full course at once.
#pragma once

#include "platform/clock.h"

#include <chrono>
#include <functional>
#include <vector>

class SleepRecorder {
  public:
    SleepRecorder();
    ~SleepRecorder();
    SleepRecorder(const SleepRecorder&) = delete;
    SleepRecorder& operator=(const SleepRecorder&) = delete;

    const std::vector<int>& sleeps() const { return sleeps_; }
    // Time on the recorded clock since the recorder was made.
    std::chrono::milliseconds slept() const { return slept_; }

  private:
    std::vector<int> sleeps_;
    platform::SteadyTime start_;
    std::chrono::milliseconds slept_{0};
    std::function<void(int)> previousSleep_;
    std::function<platform::SteadyTime()> previousClock_;
};
