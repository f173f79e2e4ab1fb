/*
 * Reads the simulated camera's settings from the HERON_SIM environment variables through the
 * shared sim_media parsers, one variable per setting.
 */
#include "environment.h"

#include "sim_media/sim_environment.h"

namespace heron_module {

int environmentCameraCount() {
    return sim_media::cameraCountFrom("HERON_SIM_CAMERAS");
}

double environmentTimeFactor() {
    return sim_media::timeFactorFrom("HERON_SIM_TIME_FACTOR");
}

int32_t environmentBatteryLevel() {
    return sim_media::batteryLevelFrom("HERON_SIM_BATTERY");
}

} // namespace heron_module
