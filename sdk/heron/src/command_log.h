// The log of entry-point calls as the module received them. Entry-point thread only.
#pragma once

#include "heron_module_sim.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace heron_module {

class CommandLog {
  public:
    // The log keeps the most recent calls only, so that a long run does not grow without bound.
    static constexpr size_t kLimit = 10000;

    // Logs a call as it arrives; its result follows when the call returns (calls nest).
    uint64_t record(const heron_sim::Command& command);
    void setResult(uint64_t entry, int32_t result);

    std::vector<heron_sim::Command> entries() const;
    int count(uint32_t command) const;
    void clear();

  private:
    std::deque<std::pair<uint64_t, heron_sim::Command>> log_;
    std::map<uint32_t, int> counts_;
    uint64_t nextEntry_ = 0;
};

} // namespace heron_module
