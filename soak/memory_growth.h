// How fast the memory that the soak reads after each shot grows: the slope of the
// least-squares line through the readings. Memory that every shot leaves behind counts in
// full; what the window happens to hold at one reading or another (a larger picture, a
// live-view frame) moves the line little.
#pragma once

#include <cstdint>
#include <vector>

namespace soak {

struct MemoryReading {
    int shot;
    int64_t kib;
};

// KiB per 1,000 shots; 0 for fewer than two shots.
double growthPerThousandShots(const std::vector<MemoryReading>& readings);

} // namespace soak
