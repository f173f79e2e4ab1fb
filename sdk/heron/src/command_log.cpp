/*
 * Keeps a bounded log of entry-point calls with their results, plus per-command counts that
 * survive trimming.
 */
#include "command_log.h"

#include <algorithm>

namespace heron_module {

uint64_t CommandLog::record(const heron_sim::Command& command) {
    // At the limit the oldest call is dropped; counts_ is not trimmed, so count includes dropped
    // calls.
    if (log_.size() == kLimit)
        log_.pop_front();
    log_.emplace_back(nextEntry_, command);
    ++counts_[command.command];
    // clear leaves nextEntry_ as it is, so entry numbers are never reused.
    return nextEntry_++;
}

void CommandLog::setResult(uint64_t entry, int32_t result) {
    // The search starts at the newest entry; a result for an entry already dropped is ignored.
    auto found = std::find_if(log_.rbegin(), log_.rend(),
                              [entry](const auto& logged) { return logged.first == entry; });
    if (found != log_.rend())
        found->second.result = result;
}

std::vector<heron_sim::Command> CommandLog::entries() const {
    std::vector<heron_sim::Command> commands;
    commands.reserve(log_.size());
    for (const auto& logged : log_)
        commands.push_back(logged.second);
    return commands;
}

int CommandLog::count(uint32_t command) const {
    auto found = counts_.find(command);
    return found == counts_.end() ? 0 : found->second;
}

void CommandLog::clear() {
    log_.clear();
    counts_.clear();
}

} // namespace heron_module
