/*
 * The driver-facing callback and setTransferProgress both pass each percentage to record, which
 * appends it to a function-local static list and then calls the observer if one is set; the list
 * and the observer live for the whole process.
 */
#include "transfer_progress_recorder.h"

#include "state/transfer_progress.h"

namespace {

void record(uint32_t percentage) {
    reportedProgress().push_back(percentage);
    if (progressObserver())
        progressObserver()(percentage);
}

} // namespace

std::vector<uint32_t>& reportedProgress() {
    static std::vector<uint32_t> percentages;
    return percentages;
}

std::function<void(uint32_t)>& progressObserver() {
    static std::function<void(uint32_t)> observer;
    return observer;
}

KcsError transferProgressCallback(uint32_t percentage, void*, int32_t*) {
    record(percentage);
    return KCS_OK;
}

void setTransferProgress(uint32_t percentage) {
    record(percentage);
}
