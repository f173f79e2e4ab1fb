/*
 * Builds the single process-wide SDK state on first use: the connected-camera count comes from the
 * environment, and the two devices get indexes 0 and 1.
 */
#include "sdk_state.h"

#include "environment.h"

namespace kestrel_sdk {

SdkState::SdkState() : connectedCameras(environmentCameraCount()), devices{Device(0), Device(1)} {}

SdkState& sdk() {
    static SdkState instance;
    return instance;
}

} // namespace kestrel_sdk
