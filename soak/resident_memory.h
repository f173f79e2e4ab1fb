// The process's resident memory as the kernel reports it, and the heap's free reserve, in KiB.
#pragma once

#include <cstdint>

namespace soak {

// Resident set size now (VmRSS), 0 when it cannot be read.
int64_t residentKiB();
// The highest resident set size so far (VmHWM), 0 when it cannot be read.
int64_t peakResidentKiB();
// Memory the heap holds free for reuse (in its arenas) now.
int64_t heapFreeKiB();
// Gives the heap's free pages back to the system (malloc_trim), so that the resident set is
// the memory in use.
void giveBackFreeHeapPages();

} // namespace soak
