/*
 * Runs a shutter release as an operation. planCapture checks the call and creates a Shot, whose
 * step waits until the shutter has closed, checks again, makes the shot's items and stores each
 * one at its own time, either at once or through the work queue.
 */
#include "capture.h"

#include "capability_commands.h"
#include "module_state.h"
#include "pictures.h"
#include "stored_items.h"

namespace heron_module {
namespace {

// Only a source object can shoot, and not while its camera records a movie.
int32_t checkShot(const Call& call, Target& target) {
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    if (target.object->type != HMD_OBJECT_SOURCE)
        return HMD_ERR_NOT_SUPPORTED;
    return target.camera->movie.recording ? HMD_ERR_BUSY : HMD_OK;
}

class Shot : public Operation {
  public:
    explicit Shot(const Call& call) : call_(call), releasedAt_(Clock::now()) {}
    std::optional<int32_t> step(Clock::time_point& retryAt) override;

  private:
    Call call_;
    Clock::time_point releasedAt_;
};

std::optional<int32_t> Shot::step(Clock::time_point& retryAt) {
    // Until the scaled shutter delay has passed, step asks to be called again at the closing time.
    Clock::time_point closed = releasedAt_ + scaledDelay(kShutterMilliseconds);
    if (Clock::now() < closed) {
        retryAt = closed;
        return std::nullopt;
    }
    Target target;
    // The check runs again because the camera may have changed while the shutter was open, such as
    // a recording started, which now gives busy.
    if (int32_t result = checkShot(call_, target))
        return result;
    CameraState& camera = *target.camera;
    // The noItem test setting ends the shot with success and no files.
    if (camera.capture.noItem)
        return HMD_OK;
    bool inMemory =
        call_.param == kCapability_CaptureToMemory || camera.saveTarget == HMD_SAVE_TO_MEMORY;
    int cameraIndex = target.object->camera;
    // The first item appears 350 ms after release and each later one 100 ms after the one before,
    // scaled: raw plus JPEG at factor 1 appear at 350 and 450 ms. Items already due are stored
    // now; later ones are queued with a copy of the item.
    Clock::time_point appears = releasedAt_ + scaledDelay(kPictureMilliseconds);
    for (StoredItem& item : makeShotItems(camera, inMemory)) {
        if (appears <= Clock::now()) {
            storeItem(cameraIndex, std::move(item));
        } else {
            state().work.add(appears, std::make_unique<CameraWork>(
                                          [cameraIndex, item] { storeItem(cameraIndex, item); }));
        }
        appears += scaledDelay(kNextFileMilliseconds);
    }
    return HMD_OK;
}

} // namespace

Plan planCapture(const Call& call) {
    Target target;
    if (int32_t result = checkShot(call, target))
        return Plan{result, nullptr};
    return Plan{HMD_OK, std::make_unique<Shot>(call)};
}

} // namespace heron_module
