// The drivers' transfer-progress functions: each percentage goes to the command layer, which
// signals it to the window's bar and to every other listener.
#include "state/transfer_progress.h"
#include "camera_control.h"

KcsError transferProgressCallback(uint32_t percentage, void*, int32_t*) {
    setTransferProgress(percentage);
    return KCS_OK;
}

void setTransferProgress(uint32_t percentage) {
    if (control::CameraControl* control = control::CameraControl::current())
        control->reportTransferProgress(percentage);
}
