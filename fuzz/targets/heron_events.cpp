// Heron event callbacks: child added and removed, capability lists changed, unknown events,
// progress reports and UI requests, arriving during any wait and changing the object tree.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::events);
}
