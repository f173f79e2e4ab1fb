// Heron live-view frames: the frame array (count and element size), the 384-byte header of
// camera type 69 and frames of other camera types, read through as the window reads them.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::liveView);
}
