/*
 * Measuring helpers for the benchmarks: best-of-N timing with untimed prepare and check hooks, and
 * validity checks that end the process with status 1. Also provides a scratch working directory
 * removed at exit, and checks of a file's bytes. Resident memory and its peak come from Linux
 * /proc files. Files are read in 1 MiB chunks by one reader shared by the byte comparison and the
 * hash.
 */
#include "bench_support.h"

#include "sim_media/content_hash.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// A "Vm...:  N kB" line of /proc/self/status, in bytes.
std::size_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind(key, 0) == 0 tests that the line starts with the key. stoull skips the spaces and
        // stops at " kB", so "VmRSS:   2048 kB" gives 2048 * 1024 bytes. A missing key or an
        // unreadable file gives 0.
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(std::strlen(key))) * 1024;
    }
    return 0;
}

// Calls take with each chunk of the file in turn; false when it cannot be read to its end.
bool readChunks(const std::filesystem::path& file,
                const std::function<bool(const unsigned char*, std::size_t)>& take) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> chunk(kReadChunk);
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // A short last read sets eof and fail together, but gcount still counts its bytes, so they
        // are passed on before the loop ends.
        if (got != 0 && !take(chunk.data(), got))
            return false;
    }
    // Only reaching end of file counts as success; a failed open or a read error leaves eof unset.
    return in.eof();
}

} // namespace

bool quickRun(int argc, char** argv) {
    return std::any_of(argv + 1, argv + argc,
                       [](const char* argument) { return std::strcmp(argument, "--quick") == 0; });
}

double bestSeconds(int runs, const std::function<void()>& fn, const std::function<void()>& prepare,
                   const std::function<void()>& check) {
    // Starting at the largest double lets the first run always replace it; with zero runs that
    // value is returned.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        fn();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
        if (check)
            check();
    }
    return best;
}

void requireValid(bool valid, const std::string& reason) {
    if (valid)
        return;
    // Flushing standard output first makes the results already printed appear before the error
    // line.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: measurement not valid: %s\n", program_invocation_short_name,
                 reason.c_str());
    std::exit(1);
}

double ratio(double measured, double baseline) {
    // Rejects zero, negative, infinite and NaN times before dividing.
    requireValid(std::isfinite(measured) && measured > 0, "a time that was not measured");
    requireValid(std::isfinite(baseline) && baseline > 0, "a baseline that was not measured");
    return measured / baseline;
}

void enterScratchDirectory(const std::filesystem::path& directory) {
    // The path is static because the atexit handler must be a captureless lambda; being static
    // also lets a second call be detected.
    static std::filesystem::path scratch;
    requireValid(scratch.empty(), "a second scratch directory");
    scratch = directory;
    // Removing the directory first keeps leftovers from an earlier run from passing for this run's
    // output.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    std::atexit([] {
        std::error_code error;
        // Leaves the directory before removing it; the error-code overloads keep a failure at exit
        // from throwing.
        std::filesystem::current_path("/", error);
        std::filesystem::remove_all(scratch, error);
    });
}

bool fileHolds(const std::filesystem::path& file, const unsigned char* bytes, std::size_t length) {
    std::error_code error;
    // A missing file sets the error and fails here, before any reading.
    if (std::filesystem::file_size(file, error) != length || error)
        return false;
    std::size_t offset = 0;
    return readChunks(file,
                      [&](const unsigned char* chunk, std::size_t size) {
                          // The size <= length - offset test keeps memcmp within bytes, and a
                          // mismatch stops the reading. The final offset == length check also
                          // catches a file holding fewer bytes than its size promised.
                          const bool same = size <= length - offset &&
                                            std::memcmp(chunk, bytes + offset, size) == 0;
                          offset += size;
                          return same;
                      }) &&
           offset == length;
}

uint64_t fileHash(const std::filesystem::path& file) {
    sim_media::ContentHash hash;
    const bool read = readChunks(file, [&](const unsigned char* chunk, std::size_t size) {
        hash.add(chunk, size);
        return true;
    });
    // Returns 0 whenever reading stopped early, even though part of the file was already hashed.
    return read ? hash.value() : 0;
}

std::size_t residentBytes() {
    return statusBytes("VmRSS:");
}

std::size_t peakResidentBytes() {
    return statusBytes("VmHWM:");
}

void resetPeakResident() {
    // Writing 5 to clear_refs makes Linux reset the VmHWM peak to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void keepAlive(const void* data) {
    // The empty asm takes the pointer as input and clobbers memory, so the compiler must assume
    // the pointed-to bytes are read.
    asm volatile("" : : "g"(data) : "memory");
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Whole seconds plus nanoseconds scaled to a fraction of a second.
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}
