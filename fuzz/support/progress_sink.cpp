// The window's transfer-progress functions, which the drivers call: nothing to show here.
#include "state/transfer_progress.h"

KcsError transferProgressCallback(uint32_t, void*, int32_t*) {
    return KCS_OK;
}

void setTransferProgress(uint32_t) {}
