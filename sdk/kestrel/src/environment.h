// Settings of the simulated camera that users and scripts give through the environment.
#pragma once

#include "sim_media/sim_environment.h"

namespace kestrel_sdk {

constexpr int kDefaultBatteryLevel = sim_media::kDefaultBatteryLevel;

// KESTREL_SIM_CAMERAS: connected cameras, 0 to 2; 1 when unset or not a number in range.
int environmentCameraCount();
// KESTREL_SIM_TIME_FACTOR: scale of every simulated delay, >= 0; 1 when unset or invalid.
double environmentTimeFactor();
// KESTREL_SIM_BATTERY: battery level 0 to 100, or "AC" for mains power (-1); 75 when unset.
int environmentBatteryLevel();

} // namespace kestrel_sdk
