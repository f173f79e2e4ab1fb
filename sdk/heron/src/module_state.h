// The module's process-wide state: the connected cameras, the objects the program has open,
// the work waiting for the program's polls, the command log and the injected faults.
// Entry-point thread only.
#pragma once

#include "body_shutter.h"
#include "camera_state.h"
#include "capability_table.h"
#include "command_log.h"
#include "fault_plan.h"
#include "open_objects.h"
#include "work_queue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace heron_module {

constexpr int kMaxCameras = 2;
constexpr uint32_t kModuleObjectId = 0;

struct ModuleState {
    ModuleState();
    // The test defaults; the objects the program holds open stay open.
    void reset();

    // The ids that the module's children list holds, one per connected camera.
    std::vector<uint32_t> sourceIds() const;
    // The camera a source id stands for, or -1.
    int cameraForSource(uint32_t id) const;

    int connectedCameras;
    std::optional<std::vector<uint32_t>> sourceIdOverride;
    std::array<CameraState, kMaxCameras> cameras;
    uint32_t moduleMode = 0;
    CapabilityTable capabilities;
    OpenObjects objects;
    WorkQueue work;
    CommandLog log;
    FaultPlan faults;
    bool completeDuringCall = false;
    int completionDelayPolls = 0;
    std::vector<uint32_t> uiAnswers;
    std::vector<int32_t> dataProcAnswers;
    BodyShotClock bodyShots;
};

ModuleState& state();

} // namespace heron_module
