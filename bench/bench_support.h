// Small measuring helpers for the benchmarks: best-of-N timing, resident memory, a sink that
// keeps the optimiser from dropping a result, and the checks that a measurement is valid.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Whether the benchmark was asked for a brief run (--quick): small sizes and few runs, to show
// that every measurement is valid rather than for its figures.
bool quickRun(int argc, char** argv);

// The shortest of `runs` timings of fn, in seconds; prepare runs untimed before each, check
// untimed after each (to prove the run did its work).
double bestSeconds(int runs, const std::function<void()>& fn,
                   const std::function<void()>& prepare = {},
                   const std::function<void()>& check = {});

// Ends the benchmark with exit status 1 and the reason when a measurement is not valid: it did
// not do the work whose time or memory it would report.
void requireValid(bool valid, const std::string& reason);

// measured / baseline; both must be times that were really measured.
double ratio(double measured, double baseline);

// Makes the directory, fresh, the working directory; it is removed when the benchmark exits,
// also when a measurement was not valid. One directory per benchmark.
void enterScratchDirectory(const std::filesystem::path& directory);

// Whether the file holds exactly these bytes.
bool fileHolds(const std::filesystem::path& file, const unsigned char* bytes, std::size_t length);
// The stand-in cameras' hash (sim_media/content_hash.h) of a file's bytes; 0 when unreadable.
uint64_t fileHash(const std::filesystem::path& file);

// Current resident set size and its high-water mark of this process, in bytes.
std::size_t residentBytes();
std::size_t peakResidentBytes();
// Restarts the high-water mark from the current resident size.
void resetPeakResident();

// Tells the optimiser the memory is used, so the work that produced it counts.
void keepAlive(const void* data);

// Seconds on the steady clock since that point.
double secondsSince(std::chrono::steady_clock::time_point start);

// CPU time the whole process has used so far, in seconds.
double processCpuSeconds();
