#include "transfer_progress_recorder.h"

#include "state/transfer_progress.h"

std::vector<uint32_t>& reportedProgress() {
    static std::vector<uint32_t> percentages;
    return percentages;
}

KcsError transferProgressCallback(uint32_t percentage, void*, int32_t*) {
    reportedProgress().push_back(percentage);
    return KCS_OK;
}

void setTransferProgress(uint32_t percentage) {
    reportedProgress().push_back(percentage);
}
