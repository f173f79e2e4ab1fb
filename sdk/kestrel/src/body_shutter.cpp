/*
 * Drives the camera's own shots. startBodyShots reads the period from the environment and
 * schedules a shot that schedules itself again on the scheduler. A per-device chain number lets a
 * newer start or a closed session stop an older chain.
 */
#include "body_shutter.h"

#include "capture.h"
#include "delivery_scheduler.h"
#include "sdk_state.h"
#include "sim_media/sim_environment.h"

#include <chrono>

namespace kestrel_sdk {
namespace {

void scheduleNextShot(int deviceIndex, uint64_t chain, Clock::duration period) {
    scheduler().schedule(period, [deviceIndex, chain, period] {
        Device& device = sdk().devices[deviceIndex];
        if (!sdk().initialized || !device.sessionOpen || device.bodyShotChain != chain)
            return;
        pressBodyShutter(device);
        scheduleNextShot(deviceIndex, chain, period);
    });
}

} // namespace

void startBodyShots(int deviceIndex) {
    const std::optional<double> seconds = sim_media::bodyShotPeriodFrom("KESTREL_SIM_BODY_SHOTS");
    Device& device = sdk().devices[deviceIndex];
    // Bumped even when no period is set, so any chain already running stops at its next check.
    const uint64_t chain = ++device.bodyShotChain;
    if (!seconds)
        return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    scheduleNextShot(deviceIndex, chain, period);
}

} // namespace kestrel_sdk
