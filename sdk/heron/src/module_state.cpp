/*
 * Builds the single ModuleState returned by state(), resets it to test defaults and maps source
 * ids to camera slots. Construction takes the camera count and battery level from the environment,
 * while reset uses fixed defaults.
 */
#include "module_state.h"

#include "environment.h"
#include "module_timing.h"

#include <algorithm>

namespace heron_module {
namespace {

constexpr uint32_t kFirstSourceId = 0x00000101;

} // namespace

ModuleState::ModuleState() : connectedCameras(environmentCameraCount()) {
    int32_t battery = environmentBatteryLevel();
    // Every slot is reset, including those beyond the connected count.
    for (int index = 0; index < kMaxCameras; ++index)
        cameras[index].reset(index, battery);
}

void ModuleState::reset() {
    connectedCameras = 1;
    sourceIdOverride.reset();
    for (int index = 0; index < kMaxCameras; ++index)
        cameras[index].reset(index, kDefaultBatteryLevel);
    moduleMode = 0;
    capabilities.reset();
    work.clear();
    log.clear();
    faults.clear();
    completeDuringCall = false;
    completionDelayPolls = 0;
    uiAnswers.clear();
    dataProcAnswers.clear();
    bodyShots.period.reset();
    // Time factor 0 makes every scaled delay zero.
    setTimeFactor(0);
}

std::vector<uint32_t> ModuleState::sourceIds() const {
    // An override replaces the generated ids entirely.
    if (sourceIdOverride)
        return *sourceIdOverride;
    std::vector<uint32_t> ids;
    // Consecutive ids starting at kFirstSourceId, one per connected camera.
    for (int index = 0; index < connectedCameras; ++index)
        ids.push_back(kFirstSourceId + static_cast<uint32_t>(index));
    return ids;
}

int ModuleState::cameraForSource(uint32_t id) const {
    std::vector<uint32_t> ids = sourceIds();
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end())
        return -1;
    int index = static_cast<int>(found - ids.begin());
    // A position beyond the connected cameras or beyond the slots maps to no camera. This matters
    // when an override lists more ids than there are cameras.
    return index < std::min(connectedCameras, kMaxCameras) ? index : -1;
}

ModuleState& state() {
    // Function-local static, built on first use.
    static ModuleState instance;
    return instance;
}

} // namespace heron_module
