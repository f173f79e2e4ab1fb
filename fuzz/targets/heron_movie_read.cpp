// Heron movie copy: the new item among the children, its data kinds, the movie read record's
// size query and read lengths, chunk by chunk into the numbered file.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::movie);
}
