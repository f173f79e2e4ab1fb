// The slots of a sequence on its clock: slot k starts at start + k x period, so no error piles
// up however long each shot takes. A slot may start until the next one's time (its period);
// a slot whose period passed while an earlier shot ran is skipped, never caught up.
#pragma once

#include "sequence_clock.h"

#include <chrono>

namespace control {

class SequenceSchedule {
  public:
    using TimePoint = SequenceClock::TimePoint;

    // count 0: until stopped. Without a period (one slot) a slot may start within
    // kSlotWithoutPeriod.
    SequenceSchedule(TimePoint start, std::chrono::milliseconds period, int count);

    static constexpr std::chrono::seconds kSlotWithoutPeriod{10};

    TimePoint slotTime(int slot) const;
    // The latest time the slot's first shot may start.
    TimePoint slotDeadline(int slot) const;
    bool last(int slot) const { return count_ != 0 && slot >= count_ - 1; }

    // After slot ended at now: the slot to shoot next, the first one whose period has not
    // passed (the ones before it skipped); count (or more) when none is left.
    int nextSlot(int slot, TimePoint now) const;

  private:
    TimePoint start_;
    std::chrono::milliseconds period_;
    int count_;
};

} // namespace control
