/*
 * Builds a camera in factory state and provides the resets for the camera side and the SDK link.
 * It also provides the one-shot file-name override and the host-capacity check that a shot to the
 * PC depends on.
 */
#include "device.h"

#include "environment.h"

namespace kestrel_sdk {

Device::Device(int deviceIndex) : index(deviceIndex) {
    // The starting battery level comes from the environment and is passed into the settings reset.
    resetCamera(environmentBatteryLevel());
}

void Device::resetCamera(int32_t batteryLevel) {
    model = defaultModelName(index);
    properties.resetDefaults(batteryLevel);
    card.clear();
    capture = CaptureOptions{};
    liveView = LiveViewState{};
    focus.reset();
    movie = MovieState{};
    fileNumber = 0;
    lastPicture.reset();
    // Bumping the chain ends any running series of body-shutter shots, both here and in closeLink.
    ++bodyShotChain;
}

void Device::closeLink() {
    sessionOpen = false;
    handler.reset();
    capacity = Capacity{};
    ++bodyShotChain;
}

std::string Device::takeFileName(const std::string& cameraName) {
    if (!capture.nextFileName)
        return cameraName;
    // The pending name is used for one file only and is cleared after that.
    std::string name = std::move(*capture.nextFileName);
    capture.nextFileName.reset();
    return name;
}

bool Device::hasHostCapacity() const {
    // Both fields must be positive. A zeroed Capacity, as left by closeLink, fails the check.
    return capacity.freeClusters > 0 && capacity.bytesPerSector > 0;
}

std::string defaultModelName(int deviceIndex) {
    // Index 0 gets the first name, and every other index gets the second.
    return deviceIndex == 0 ? "Kestrel KX-7" : "Kestrel KX-5 Mark II";
}

} // namespace kestrel_sdk
