// The soak's printed figures and its verdict.
#pragma once

#include "soak_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct Limits {
    // Growth of resident memory less the cameras' share, per 1,000 shots; -1: reported, not
    // judged.
    int64_t maxGrowthPerThousandKiB = -1;
};

// The findings that fail the run: the verification's and those of handles, open objects and
// memory.
std::vector<std::string> findings(const RunFigures& figures, const Limits& limits);

void printReport(const RunOptions& options, const RunFigures& figures,
                 const std::vector<std::string>& findings);

} // namespace soak
