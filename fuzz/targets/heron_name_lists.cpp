// Heron name blocks: the ISO, quality, image-size and white-balance lists as the module reports
// them (counts, element sizes, blocks of NUL-terminated names) into the driver's tables.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::nameLists);
}
