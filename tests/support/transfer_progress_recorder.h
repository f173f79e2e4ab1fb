// Stands in for the window's transfer-progress functions in driver tests: records every
// percentage the drivers report, and lets a test look around while a transfer is under way.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

std::vector<uint32_t>& reportedProgress();

// Called with each percentage after it is recorded; empty: nothing is called.
std::function<void(uint32_t)>& progressObserver();
