/*
 * Reads the simulator settings from named environment variables, leaving parsing, ranges and
 * defaults to the sim_media helpers.
 */
#include "environment.h"

#include "sim_media/sim_environment.h"

namespace kestrel_sdk {

int environmentCameraCount() {
    return sim_media::cameraCountFrom("KESTREL_SIM_CAMERAS");
}

double environmentTimeFactor() {
    return sim_media::timeFactorFrom("KESTREL_SIM_TIME_FACTOR");
}

int environmentBatteryLevel() {
    return sim_media::batteryLevelFrom("KESTREL_SIM_BATTERY");
}

} // namespace kestrel_sdk
