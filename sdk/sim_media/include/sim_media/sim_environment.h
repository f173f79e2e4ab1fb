// The settings users and scripts give the simulated cameras through the environment, read the
// same way for every camera make: each variable falls back to its default when it is unset or
// not a valid value.
#pragma once

#include <optional>

namespace sim_media {

constexpr int kDefaultCameraCount = 1;
constexpr double kDefaultTimeFactor = 1.0;
constexpr int kDefaultBatteryLevel = 75;
constexpr int kMainsPower = -1;

// Connected cameras, a whole number from 0 to 2.
int cameraCountFrom(const char* variable);
// Scale of every simulated delay, from 0 to a million.
double timeFactorFrom(const char* variable);
// Battery level from 0 to 100, or "AC" (any case) for mains power.
int batteryLevelFrom(const char* variable);
// Seconds between the shots a camera fires on its own, a number above 0 (fractions allowed);
// none when unset, and none with a line on standard error when it is not such a number.
std::optional<double> bodyShotPeriodFrom(const char* variable);

} // namespace sim_media
