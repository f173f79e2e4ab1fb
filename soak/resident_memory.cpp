/*
 * Reads current and peak resident size from /proc/self/status and the heap's free total from
 * glibc's malloc, which can also release free pages.
 */
#include "resident_memory.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace soak {
namespace {

// A "Name:   123 kB" line of /proc/self/status.
int64_t statusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::stoll(line.substr(name.size() + 1));
    // 0 when the file cannot be opened or has no such line.
    return 0;
}

} // namespace

int64_t residentKiB() {
    return statusField("VmRSS");
}

int64_t peakResidentKiB() {
    return statusField("VmHWM");
}

int64_t heapFreeKiB() {
    // fordblks is in bytes; dividing by 1024 truncates.
    return static_cast<int64_t>(mallinfo2().fordblks / 1024);
}

void giveBackFreeHeapPages() {
    malloc_trim(0);
}

} // namespace soak
