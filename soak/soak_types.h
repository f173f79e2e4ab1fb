// The words of the soak: which camera a step uses, what the user does in it, and what the
// window showed at its end.
#pragma once

#include <cstdint>
#include <random>

namespace soak {

enum class Vendor { Kestrel, Heron };

// What the user does in one step (one shot of the soak).
enum class Action {
    TakePicture,
    ToFile,
    Movie,         // "Movie" to start, "Movie" to stop
    AutoStopMovie, // "Movie" to start with "Auto" at 0 min 0 s: the timer stops it
    LiveView,      // frames, then "Live View" to stop
    LiveViewPicture,
    LiveViewToFile,
    LiveViewMovie, // a recording started and stopped while the frames come
    Both,          // "Both": a picture with each camera, both to files
};

// What the window showed for the step.
enum class Outcome {
    Done,          // a picture ("size:", "can't display", file names) or a movie's name
    CaptureError,  // "capture error"
    TransferError, // "transfer error"
    Cancelled,     // a movie copy cancelled on purpose: its partial file's name
    Silent,        // nothing at all
};

// The soak's one source of chance, seeded from the command line.
using Random = std::mt19937_64;

// A whole number from low to high, both included.
inline int randomBetween(Random& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1));
}

// True with the given chance in percent.
inline bool chance(Random& random, int percent) {
    return randomBetween(random, 1, 100) <= percent;
}

const char* vendorName(Vendor vendor);
const char* actionName(Action action);
const char* outcomeName(Outcome outcome);

} // namespace soak
