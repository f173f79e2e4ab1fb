#include "resident_memory.h"

#include <fstream>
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
    return 0;
}

} // namespace

int64_t residentKiB() {
    return statusField("VmRSS");
}

int64_t peakResidentKiB() {
    return statusField("VmHWM");
}

} // namespace soak
