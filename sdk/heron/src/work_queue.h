// Work the module has accepted and carries out during the program's polls: completions,
// deliveries, events and the camera's own doings, each due at a time on the camera's clock.
// A poll runs only work that was queued before it began, one piece at a time and without
// holding anything of the queue, so the procedures it calls may send commands and poll again.
#pragma once

#include "module_timing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace heron_module {

class Work {
  public:
    virtual ~Work() = default;
    // Does what is due; the time to run again when there is more to do later.
    virtual std::optional<Clock::time_point> run() = 0;
};

class WorkQueue {
  public:
    // Work due at that time that also sits out the next `polls` polls.
    void add(Clock::time_point due, std::unique_ptr<Work> work, int polls = 0);
    // The mark that separates the work queued so far from later work.
    uint64_t mark() const { return nextSequence_; }
    // A poll began: work queued before the mark that still has polls to wait out sits this
    // poll out. The poll's number.
    uint64_t beginPoll(uint64_t mark);
    // Removes and returns the earliest work queued before the mark that is due now and does not
    // sit out this poll.
    std::unique_ptr<Work> takeDue(Clock::time_point now, uint64_t mark, uint64_t poll);
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        Clock::time_point due;
        uint64_t sequence;
        int polls;
        uint64_t sittingOut; // the number of the poll it sits out, or 0
        std::unique_ptr<Work> work;
    };
    std::vector<Entry> entries_;
    uint64_t nextSequence_ = 0;
    uint64_t polls_ = 0;
};

} // namespace heron_module
