/*
 * Keeps work unsorted, each entry tagged with an increasing sequence number. A poll takes a mark,
 * lets the entries queued before it spend one of their waiting polls in beginPoll, and then calls
 * takeDue repeatedly with the same mark and poll number, one piece each call.
 */
#include "work_queue.h"

namespace heron_module {

void WorkQueue::add(Clock::time_point due, std::unique_ptr<Work> work, int polls) {
    entries_.push_back(Entry{due, nextSequence_++, polls > 0 ? polls : 0, 0, std::move(work)});
}

uint64_t WorkQueue::beginPoll(uint64_t mark) {
    ++polls_;
    for (Entry& entry : entries_) {
        if (entry.sequence < mark && entry.polls > 0) {
            --entry.polls;
            entry.sittingOut = polls_;
        }
    }
    return polls_;
}

std::unique_ptr<Work> WorkQueue::takeDue(Clock::time_point now, uint64_t mark, uint64_t poll) {
    auto earliest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->sequence >= mark || it->sittingOut == poll || it->due > now)
            continue;
        // Equal due times go to the lower sequence, so work due at the same moment runs in the
        // order it was added.
        if (earliest == entries_.end() || it->due < earliest->due ||
            (it->due == earliest->due && it->sequence < earliest->sequence))
            earliest = it;
    }
    if (earliest == entries_.end())
        return nullptr;
    std::unique_ptr<Work> work = std::move(earliest->work);
    entries_.erase(earliest);
    return work;
}

} // namespace heron_module
