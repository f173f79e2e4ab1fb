/*
 * Simulates the camera's own shutter button: each shot's items are marked as the body's and stored
 * at once or queued as timed work, and a clock set from the environment presses every connected
 * camera's shutter when it is due.
 */
#include "body_shutter.h"

#include "capture.h"
#include "module_state.h"
#include "operation.h"
#include "pictures.h"
#include "sim_media/sim_environment.h"
#include "stored_items.h"

namespace heron_module {

bool pressBodyShutter(int camera) {
    CameraState& cameraState = state().cameras[camera];
    if (cameraState.movie.recording)
        return false;
    const bool inMemory = cameraState.saveTarget == HMD_SAVE_TO_MEMORY;
    Clock::time_point appears = Clock::now() + scaledDelay(kPictureMilliseconds);
    for (StoredItem& item : makeShotItems(cameraState, inMemory)) {
        item.bodyShutter = true;
        // Items whose appearance time has already come are stored at once; each later file of the
        // same shot appears a further delay after the one before.
        if (appears <= Clock::now()) {
            storeItem(camera, std::move(item));
        } else {
            state().work.add(
                appears, std::make_unique<CameraWork>([camera, item] { storeItem(camera, item); }));
        }
        appears += scaledDelay(kNextFileMilliseconds);
    }
    return true;
}

BodyShotClock::BodyShotClock() {
    const std::optional<double> seconds = sim_media::bodyShotPeriodFrom("HERON_SIM_BODY_SHOTS");
    if (!seconds)
        return;
    period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    next = Clock::now() + *period;
}

void BodyShotClock::fireWhenDue() {
    if (!period || Clock::now() < next)
        return;
    for (int camera = 0; camera < state().connectedCameras; ++camera)
        pressBodyShutter(camera);
    // Measuring from now rather than from the missed due time means a late check fires once
    // instead of catching up.
    next = Clock::now() + *period;
}

} // namespace heron_module
