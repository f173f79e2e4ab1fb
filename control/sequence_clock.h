// The monotonic clock a sequence keeps its slots on, and its one wake-up call. Tests give a
// sequence a clock of their own, so that hours of a sequence pass in moments.
#pragma once

#include <chrono>
#include <functional>

namespace control {

class SequenceClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~SequenceClock() = default;
    virtual TimePoint now() const = 0;
    // wake runs once from the event loop at when, or at the next chance when when has passed;
    // a call still to come is replaced.
    virtual void wakeAt(TimePoint when, std::function<void()> wake) = 0;
    // The call to come is not made.
    virtual void cancel() = 0;

  protected:
    SequenceClock() = default;
    SequenceClock(const SequenceClock&) = default;
    SequenceClock& operator=(const SequenceClock&) = default;
};

} // namespace control
