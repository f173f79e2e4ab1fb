// Records the driver's sleeps instead of sleeping, for the life of the object.
#pragma once

#include <vector>

class SleepRecorder {
  public:
    SleepRecorder();
    ~SleepRecorder();
    SleepRecorder(const SleepRecorder&) = delete;
    SleepRecorder& operator=(const SleepRecorder&) = delete;

    const std::vector<int>& sleeps() const { return sleeps_; }

  private:
    std::vector<int> sleeps_;
};
