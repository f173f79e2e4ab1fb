// The monotonic clock that the waits for a camera measure their limits with, with a hook so
// tests can let time pass without waiting.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

using SteadyTime = std::chrono::steady_clock::time_point;

SteadyTime steadyNow();

// Replaces the clock; an empty function restores the real one. Returns the previous one.
std::function<SteadyTime()> setClockHook(std::function<SteadyTime()> hook);

} // namespace platform
