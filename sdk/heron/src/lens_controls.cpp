/*
 * Handles the lens capabilities. setLensCapability decodes and checks a value in both phases, and
 * changes the lens state only in the Run phase. Focus drive, zoom and zoom centre also need live
 * view on. The getters encode the stored points again. afAreaOf and zoomRectOf give rectangles in
 * AF space for frames and autofocus, and afTargetLensPosition finds the sharp position for the
 * nearest subject in the AF area at the current loop phase.
 */
#include "lens_controls.h"

#include "camera_settings.h"
#include "sim_media/live_view_frames.h"
#include "sim_media/scene_layout.h"

#include <algorithm>

namespace heron_module {
namespace {

constexpr double kAfSpaceAspect = double(HMD_AF_SPACE_WIDTH) / HMD_AF_SPACE_HEIGHT;

std::optional<sim_media::FocusStep> stepOf(uint32_t value) {
    // The direction bit is masked off first; any other bits left over make the value invalid.
    switch (value & ~HMD_FOCUS_TOWARD_INFINITY) {
    case HMD_FOCUS_STEP_SMALL:
        return sim_media::FocusStep::Small;
    case HMD_FOCUS_STEP_MEDIUM:
        return sim_media::FocusStep::Medium;
    case HMD_FOCUS_STEP_LARGE:
        return sim_media::FocusStep::Large;
    default:
        return std::nullopt;
    }
}

std::optional<sim_media::CoordPoint> pointOf(uint32_t value) {
    uint32_t x = HMD_POINT_X(value);
    uint32_t y = HMD_POINT_Y(value);
    // Coordinates run from 0 to one less than the AF space size; anything else is rejected.
    if (x >= HMD_AF_SPACE_WIDTH || y >= HMD_AF_SPACE_HEIGHT)
        return std::nullopt;
    return sim_media::CoordPoint{static_cast<int>(x), static_cast<int>(y)};
}

uint32_t valueOf(sim_media::CoordPoint point) {
    return HMD_POINT(point.x, point.y);
}

// Modes other than face and wide all use 600 by 400.
sim_media::CoordRect areaSizeOf(uint32_t afAreaMode) {
    switch (afAreaMode) {
    case kAfAreaFace:
        return {0, 0, 900, 900};
    case kAfAreaWide:
        return {0, 0, 4800, 3200};
    default:
        return {0, 0, 600, 400};
    }
}

int32_t driveFocus(CameraState& camera, uint32_t value, Phase phase) {
    std::optional<sim_media::FocusStep> step = stepOf(value);
    if (!step)
        return HMD_ERR_INVALID_PARAMETER;
    // An invalid step is reported before a busy camera.
    if (!camera.liveView.on)
        return HMD_ERR_BUSY;
    if (phase == Phase::Run) {
        bool towardInfinity = (value & HMD_FOCUS_TOWARD_INFINITY) != 0;
        camera.lens.position = sim_media::drivenLens(camera.lens.position, *step, towardInfinity);
        // Moving the lens by hand, like moving the AF point, releases any held focus.
        camera.liveView.focusHeld = false;
    }
    return HMD_OK;
}

int32_t placeAfPoint(CameraState& camera, uint32_t value, Phase phase) {
    std::optional<sim_media::CoordPoint> point = pointOf(value);
    if (!point)
        return HMD_ERR_INVALID_PARAMETER;
    // The AF point may be placed while live view is off.
    if (phase == Phase::Run) {
        camera.lens.afPoint = *point;
        camera.liveView.focusHeld = false;
    }
    return HMD_OK;
}

int32_t setZoom(CameraState& camera, uint32_t value, Phase phase) {
    if (!sim_media::isZoomFactor(static_cast<int>(value)))
        return HMD_ERR_INVALID_PARAMETER;
    if (!camera.liveView.on)
        return HMD_ERR_BUSY;
    if (phase == Phase::Run)
        camera.lens.zoom = value;
    return HMD_OK;
}

int32_t setZoomCentre(CameraState& camera, uint32_t value, Phase phase) {
    std::optional<sim_media::CoordPoint> point = pointOf(value);
    if (!point)
        return HMD_ERR_INVALID_PARAMETER;
    if (!camera.liveView.on)
        return HMD_ERR_BUSY;
    if (phase == Phase::Run)
        camera.lens.zoomCentre = *point;
    return HMD_OK;
}

} // namespace

int32_t setLensCapability(CameraState& camera, uint32_t capability, uint32_t value, Phase phase) {
    switch (capability) {
    case kCapability_FocusDrive:
        return driveFocus(camera, value, phase);
    case kCapability_AfPoint:
        return placeAfPoint(camera, value, phase);
    case kCapability_LiveViewZoom:
        return setZoom(camera, value, phase);
    // Any capability not named above is treated as the zoom centre, so callers must pass only lens
    // capabilities.
    default:
        return setZoomCentre(camera, value, phase);
    }
}

// Focus drive has no readable value and gives nullopt.
std::optional<uint32_t> lensCapabilityValue(const CameraState& camera, uint32_t capability) {
    switch (capability) {
    case kCapability_AfPoint:
        return valueOf(camera.lens.afPoint);
    case kCapability_LiveViewZoom:
        return camera.lens.zoom;
    case kCapability_ZoomCentre:
        return valueOf(camera.lens.zoomCentre);
    default:
        return std::nullopt;
    }
}

sim_media::CoordRect afAreaOf(const CameraState& camera) {
    sim_media::CoordRect size = areaSizeOf(camera.settings.afArea);
    sim_media::CoordPoint centre = sim_media::fittedCentre(
        camera.lens.afPoint, size.width, size.height, HMD_AF_SPACE_WIDTH, HMD_AF_SPACE_HEIGHT);
    // The rectangle extends half its size each way from the fitted centre. For example, 600 by 400
    // centred at (3000, 2000) starts at (2700, 1800).
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

sim_media::CoordRect zoomRectOf(const CameraState& camera) {
    return sim_media::zoomRect(static_cast<int>(camera.lens.zoom), camera.lens.zoomCentre,
                               HMD_AF_SPACE_WIDTH, HMD_AF_SPACE_HEIGHT);
}

sim_media::LensView liveViewLensOf(const CameraState& camera) {
    return {camera.lens.position,
            sim_media::regionOf(zoomRectOf(camera), HMD_AF_SPACE_WIDTH, HMD_AF_SPACE_HEIGHT)};
}

int afTargetLensPosition(const CameraState& camera) {
    sim_media::FrameRegion area =
        sim_media::regionOf(afAreaOf(camera), HMD_AF_SPACE_WIDTH, HMD_AF_SPACE_HEIGHT);
    return sim_media::sharpLensPosition(
        sim_media::nearestPlaneIn(area, subjectPhaseOf(camera), kAfSpaceAspect));
}

// The fraction of the frame loop reached by the last chosen frame; before any frame is chosen, a
// negative index counts as frame 0. Frames one loop apart give the same phase.
double subjectPhaseOf(const CameraState& camera) {
    constexpr int kLoop = sim_media::LiveViewFrames::kLoopLength;
    int64_t frame = std::max<int64_t>(camera.liveView.lastChosen, 0);
    return static_cast<double>(frame % kLoop) / kLoop;
}

} // namespace heron_module
