// The process's resident memory as the kernel reports it, in KiB.
#pragma once

#include <cstdint>

namespace soak {

// Resident set size now (VmRSS), 0 when it cannot be read.
int64_t residentKiB();
// The highest resident set size so far (VmHWM), 0 when it cannot be read.
int64_t peakResidentKiB();

} // namespace soak
