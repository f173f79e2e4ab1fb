// The soak's printed figures and its verdict.
#pragma once

#include "soak_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct Limits {
    int64_t maxGrowthKiB = -1; // -1: resident memory is reported, not judged
};

// The findings that fail the run: the verification's and those of handles, open objects and
// memory.
std::vector<std::string> findings(const RunFigures& figures, const Limits& limits);

void printReport(const RunOptions& options, const RunFigures& figures,
                 const std::vector<std::string>& findings);

} // namespace soak
