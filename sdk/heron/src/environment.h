// Settings of the simulated camera that users and scripts give through the environment.
#pragma once

#include "sim_media/sim_environment.h"

#include <cstdint>

namespace heron_module {

constexpr int32_t kDefaultBatteryLevel = sim_media::kDefaultBatteryLevel;
constexpr int32_t kMainsPower = sim_media::kMainsPower;

// HERON_SIM_CAMERAS: connected cameras, 0 to 2; 1 when unset or not a number in range.
int environmentCameraCount();
// HERON_SIM_TIME_FACTOR: scale of every simulated delay, >= 0; 1 when unset or invalid.
double environmentTimeFactor();
// HERON_SIM_BATTERY: battery level 0 to 100, or "AC" for mains power (-1); 75 when unset.
int32_t environmentBatteryLevel();

} // namespace heron_module
