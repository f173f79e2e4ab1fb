/*
 * Hands a transfer's percentage, from the callback or a direct call, to the main window once it
 * exists.
 */
#include "state/transfer_progress.h"

#include "tform1.h"
#include "window_globals.h"

KcsError transferProgressCallback(uint32_t percentage, void*, int32_t*) {
    setTransferProgress(percentage);
    return KCS_OK;
}

void setTransferProgress(uint32_t percentage) {
    if (Form1 != nullptr)
        Form1->showTransferProgress(percentage);
}
