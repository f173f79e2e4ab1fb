#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

namespace {

// A "Vm...:  N kB" line of /proc/self/status, in bytes.
std::size_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(std::strlen(key))) * 1024;
    }
    return 0;
}

} // namespace

double bestSeconds(int runs, const std::function<void()>& fn,
                   const std::function<void()>& prepare) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        fn();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

std::size_t residentBytes() {
    return statusBytes("VmRSS:");
}

std::size_t peakResidentBytes() {
    return statusBytes("VmHWM:");
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void keepAlive(const void* data) {
    asm volatile("" : : "g"(data) : "memory");
}
