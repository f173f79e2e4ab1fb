// Small measuring helpers for the benchmarks: best-of-N timing, resident memory and a sink
// that keeps the optimiser from dropping a result.
#pragma once

#include <cstddef>
#include <functional>

// The shortest of `runs` timings of fn, in seconds; prepare runs untimed before each.
double bestSeconds(int runs, const std::function<void()>& fn,
                   const std::function<void()>& prepare = {});

// Current resident set size and its high-water mark of this process, in bytes.
std::size_t residentBytes();
std::size_t peakResidentBytes();
// Restarts the high-water mark from the current resident size.
void resetPeakResident();

// Tells the optimiser the memory is used, so the work that produced it counts.
void keepAlive(const void* data);
