/*
 * Keeps the time factor, read once from the environment on first use, and scales the real camera's
 * delays by it.
 */
#include "module_timing.h"

#include "environment.h"

namespace heron_module {
namespace {

double& factorValue() {
    static double factor = environmentTimeFactor();
    return factor;
}

} // namespace

double timeFactor() {
    return factorValue();
}

void setTimeFactor(double factor) {
    // Negative factors become 0, which turns all delays off.
    factorValue() = factor > 0 ? factor : 0.0;
}

Clock::duration scaledDelay(double milliseconds) {
    std::chrono::duration<double, std::milli> scaled(milliseconds * timeFactor());
    return std::chrono::duration_cast<Clock::duration>(scaled);
}

Clock::duration transferTime(uint64_t bytes) {
    // At factor 1, 40,000,000 bytes take 1000 ms.
    return scaledDelay(static_cast<double>(bytes) / kTransferBytesPerSecond * 1000.0);
}

} // namespace heron_module
