// The simulated camera's clock: every delay of a real camera scaled by the time factor.
// Nothing here sleeps on the program's behalf; delays are checked against the clock when the
// program polls.
#pragma once

#include <chrono>
#include <cstdint>

namespace heron_module {

using Clock = std::chrono::steady_clock;

// The camera's transfer rate at time factor 1.
constexpr double kTransferBytesPerSecond = 40e6;

double timeFactor();
void setTimeFactor(double factor);
// The real camera's delay in milliseconds, scaled; zero at factor 0.
Clock::duration scaledDelay(double milliseconds);
// The time the camera takes to transfer that many bytes, scaled.
Clock::duration transferTime(uint64_t bytes);

} // namespace heron_module
