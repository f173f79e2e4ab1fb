// Stands in for the window's transfer-progress functions in driver tests: records every
// percentage the drivers report.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint32_t>& reportedProgress();
