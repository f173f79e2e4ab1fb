// Simulated camera timing: every delay of the real camera scaled by the time factor.
// Sleeps here use std::this_thread, never the program's sleep hook.
#pragma once

#include <chrono>

namespace kestrel_sdk {

using Clock = std::chrono::steady_clock;

double timeFactor();
void setTimeFactor(double factor);
// The real camera's delay in milliseconds, scaled; zero at factor 0.
Clock::duration scaledDelay(double milliseconds);
void sleepUntil(Clock::time_point when);

} // namespace kestrel_sdk
