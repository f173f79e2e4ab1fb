/*
 * Holds the time factor as a process-wide atomic, seeded from the environment on first use. Every
 * real-camera delay is scaled by it.
 */
#include "sim_timing.h"

#include "environment.h"

#include <atomic>
#include <thread>

namespace kestrel_sdk {
namespace {

std::atomic<double>& factorValue() {
    static std::atomic<double> factor{environmentTimeFactor()};
    return factor;
}

} // namespace

double timeFactor() {
    return factorValue().load();
}

void setTimeFactor(double factor) {
    // Negative factors are stored as 0, which makes every scaled delay zero.
    factorValue() = factor < 0 ? 0.0 : factor;
}

Clock::duration scaledDelay(double milliseconds) {
    // Example: 300 ms at factor 0.5 gives 150 ms.
    std::chrono::duration<double, std::milli> scaled(milliseconds * timeFactor());
    return std::chrono::duration_cast<Clock::duration>(scaled);
}

void sleepUntil(Clock::time_point when) {
    // Only future times sleep; past due times return at once.
    if (when > Clock::now())
        std::this_thread::sleep_until(when);
}

} // namespace kestrel_sdk
