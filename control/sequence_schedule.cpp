#include "sequence_schedule.h"

#include <algorithm>

namespace control {

SequenceSchedule::SequenceSchedule(TimePoint start, std::chrono::milliseconds period, int count)
    : start_(start), period_(period), count_(count) {}

SequenceSchedule::TimePoint SequenceSchedule::slotTime(int slot) const {
    return start_ + period_ * slot;
}

SequenceSchedule::TimePoint SequenceSchedule::slotDeadline(int slot) const {
    if (period_.count() == 0)
        return start_ + kSlotWithoutPeriod;
    return slotTime(slot + 1);
}

// A slot j can still start at now while now is before its deadline, start + (j + 1) x period.
int SequenceSchedule::nextSlot(int slot, TimePoint now) const {
    int next = slot + 1;
    if (period_.count() != 0 && now >= start_) {
        const auto passed = static_cast<long long>((now - start_) / period_);
        next = static_cast<int>(std::max<long long>(next, passed));
    }
    return count_ == 0 ? next : std::min(next, count_);
}

} // namespace control
