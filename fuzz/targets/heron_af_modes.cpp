// Heron AF-mode code lists and the AF area: counts, element sizes and codes into afModeIds.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::afModes);
}
