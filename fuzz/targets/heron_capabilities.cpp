// Heron capability records and their counts: the module's and each object's lists as read at
// start-up (counts that change meanwhile included) and the lookups made in them afterwards.
#include "heron_operations.h"
#include "heron_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runHeronTarget(data, size, heron_operations::capabilities);
}
