// The SDK's process-wide state: started or not, the connected cameras and the simulated
// devices behind them. UI thread only.
#pragma once

#include "device.h"

#include <array>

namespace kestrel_sdk {

constexpr int kMaxCameras = 2;

struct SdkState {
    SdkState();

    bool initialized = false;
    int initializeCount = 0;
    int terminateCount = 0;
    int connectedCameras;
    std::array<Device, kMaxCameras> devices;
};

SdkState& sdk();

} // namespace kestrel_sdk
