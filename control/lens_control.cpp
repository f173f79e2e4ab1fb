/*
 * Turns the command layer's lens requests into calls on the active camera. Each public operation
 * first checks its arguments, then hands run() one lambda per make. run() takes a CameraUse on the
 * control's lifetime and refuses while a command is busy. It then casts the global camera to the
 * active make's class and converts that make's answer code into a LensResult. autoFocusAt chains
 * placeAfPoint with the control's AF command.
 */
#include "lens_control.h"

#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "lens_answers.h"

namespace control {

namespace {

using Outcome = LensResult::Outcome;

constexpr const char* kFocusDrive = "Focus drive";
constexpr const char* kAfPoint = "AF point";
constexpr const char* kZoom = "Zoom";

// The size indexes the far table in enum order (Small, Medium, Large); a near step is the same
// magnitude negated.
int32_t kestrelStep(FocusDirection direction, FocusStepSize size) {
    const int32_t steps[] = {KCS_FOCUS_FAR_SMALL, KCS_FOCUS_FAR_MEDIUM, KCS_FOCUS_FAR_LARGE};
    const int32_t far = steps[static_cast<int>(size)];
    return direction == FocusDirection::Far ? far : -far;
}

// Heron gets the direction as a flag instead of a sign: a far step has HMD_FOCUS_TOWARD_INFINITY
// ORed in, and a near step is the bare value.
uint32_t heronStep(FocusDirection direction, FocusStepSize size) {
    const uint32_t steps[] = {HMD_FOCUS_STEP_SMALL, HMD_FOCUS_STEP_MEDIUM, HMD_FOCUS_STEP_LARGE};
    const uint32_t step = steps[static_cast<int>(size)];
    return direction == FocusDirection::Far ? step | HMD_FOCUS_TOWARD_INFINITY : step;
}

// Only magnifications 1, 5 and 10 pass; any other factor is refused before anything is sent.
bool zoomFactor(int factor) {
    return factor == 1 || factor == 5 || factor == 10;
}

} // namespace

LensControl::LensControl(CameraControl& control) : control_(control) {}

// Runs the active camera's operation; its answer gives the result.
template <class KestrelOperation, class HeronOperation>
LensResult LensControl::run(const char* what, KestrelOperation kestrel, HeronOperation heron) {
    // When the lifetime gives no use, nothing is sent and the result is Closed.
    const CameraUse use(control_.lifetime());
    if (!use)
        return lensRefusedBeforeSending(Outcome::Closed, what);
    // A command's nested wait can dispatch a lens request, and this check keeps it from running
    // inside that command.
    if (control_.busy())
        return lensRefusedBeforeSending(Outcome::Busy, what);
    switch (control_.activeMake()) {
    case Make::Kestrel:
        // The static cast relies on activeMake() matching the actual class of theCamera.
        return kestrelLensResult(what, kestrel(*static_cast<KestrelCamera*>(theCamera)));
    case Make::Heron:
        return heronLensResult(what, heron(*static_cast<HeronCamera*>(theCamera)));
    // Make::None, or any other make, has no lens operations here.
    default:
        return lensRefusedBeforeSending(Outcome::Unsupported, what);
    }
}

LensResult LensControl::driveFocus(FocusDirection direction, FocusStepSize size) {
    return run(
        kFocusDrive,
        [&](KestrelCamera& kestrel) { return kestrel.driveFocus(kestrelStep(direction, size)); },
        [&](HeronCamera& heron) { return heron.driveFocus(heronStep(direction, size)); });
}

LensResult LensControl::placeAfPoint(QPoint centre) {
    // Negative coordinates are refused up front because the Heron branch casts them to uint32_t,
    // where -1 would become 4294967295.
    if (centre.x() < 0 || centre.y() < 0)
        return lensRefusedBeforeSending(Outcome::Invalid, kAfPoint);
    return run(
        kAfPoint,
        [&](KestrelCamera& kestrel) {
            return kestrel.placeAfPoint(KcsPoint{centre.x(), centre.y()});
        },
        [&](HeronCamera& heron) {
            return heron.placeAfPoint(static_cast<uint32_t>(centre.x()),
                                      static_cast<uint32_t>(centre.y()));
        });
}

LensResult LensControl::zoom(int factor, QPoint centre) {
    // For example, zoom(5, {-1, 0}) and zoom(2, {10, 10}) both return Invalid without reaching the
    // camera.
    if (!zoomFactor(factor) || centre.x() < 0 || centre.y() < 0)
        return lensRefusedBeforeSending(Outcome::Invalid, kZoom);
    return run(
        kZoom,
        [&](KestrelCamera& kestrel) {
            return kestrel.zoomLiveView(factor, KcsPoint{centre.x(), centre.y()});
        },
        [&](HeronCamera& heron) {
            return heron.zoomLiveView(static_cast<uint32_t>(factor),
                                      static_cast<uint32_t>(centre.x()),
                                      static_cast<uint32_t>(centre.y()));
        });
}

// Makes no busy check, unlike run(); it only needs a use to be taken before asking the camera's
// listing.
bool LensControl::zoomAvailable() {
    const CameraUse use(control_.lifetime());
    if (!use)
        return false;
    switch (control_.activeMake()) {
    case Make::Kestrel:
        return static_cast<KestrelCamera*>(theCamera)->liveViewZoomListed();
    case Make::Heron:
        return static_cast<HeronCamera*>(theCamera)->liveViewZoomListed();
    default:
        return false;
    }
}

// The AF command is sent only after the point was placed, and a failed placement returns at once.
// The result returned is the placement's, so the AF command's own outcome does not appear in it.
LensResult LensControl::autoFocusAt(QPoint centre) {
    const LensResult placed = placeAfPoint(centre);
    if (!placed.ok())
        return placed;
    control_.autoFocus();
    return placed;
}

} // namespace control
