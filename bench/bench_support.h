// Small measuring helpers for the benchmarks: best-of-N timing and resident memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// The shortest of `runs` timings of fn, in seconds.
double bestSeconds(int runs, const std::function<void()>& fn);

// Current and peak resident set size of this process, in bytes.
std::size_t residentBytes();
std::size_t peakResidentBytes();
