/*
 * Fits the least-squares slope of KiB against shot number and scales it to 1,000 shots.
 */
#include "memory_growth.h"

namespace soak {

double growthPerThousandShots(const std::vector<MemoryReading>& readings) {
    if (readings.size() < 2)
        return 0;
    double meanShot = 0;
    double meanKib = 0;
    for (const MemoryReading& reading : readings) {
        meanShot += reading.shot;
        meanKib += static_cast<double>(reading.kib);
    }
    meanShot /= static_cast<double>(readings.size());
    meanKib /= static_cast<double>(readings.size());
    double covariance = 0;
    double variance = 0;
    for (const MemoryReading& reading : readings) {
        const double shot = reading.shot - meanShot;
        covariance += shot * (static_cast<double>(reading.kib) - meanKib);
        variance += shot * shot;
    }
    // Readings (0, 100 KiB) and (10, 110 KiB): means 5 and 105, covariance 50, variance 50, slope
    // 1 KiB per shot, giving 1000.
    return 1000 * covariance / variance;
}

} // namespace soak
