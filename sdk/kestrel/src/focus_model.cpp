/*
 * Models live-view autofocus as follows. An AF run jumps the lens straight to the sharp position
 * for whatever lies under the AF point. Each delivered frame advances the subject's loop position
 * and ages the focus, and focus lapses after kFocusFrames frames or kFocusMilliseconds, whichever
 * comes first. While no point has been placed, the AF rectangle follows the subject. fill reports
 * either these tracked points or a list a test has substituted.
 */
#include "focus_model.h"

#include "live_view_frames.h"

#include <algorithm>
#include <cstring>

namespace kestrel_sdk {
namespace {

constexpr uint32_t kInFocus = 1;
constexpr uint32_t kOutOfFocus = 0;
constexpr double kDefaultAspect = 16.0 / 9;

FocusPoint point(uint32_t valid, uint32_t selected, uint32_t state, KcsRect rect) {
    // The fifth FocusPoint field is always zero here.
    return FocusPoint{valid, selected, state, rect, 0};
}

// The size of an AF point the program places: that of the fixed centre point.
KcsRect pointSize(KcsCoordinateSystem coordinates) {
    // Example: with 6000 x 3376 coordinates, the rectangle is 500 x 422.
    return KcsRect{0, 0, coordinates.width / 12, coordinates.height / 8};
}

double aspectOf(KcsCoordinateSystem coordinates) {
    // Non-positive dimensions fall back to 16:9 instead of dividing by zero.
    if (coordinates.width <= 0 || coordinates.height <= 0)
        return kDefaultAspect;
    return coordinates.width / double(coordinates.height);
}

} // namespace

void FocusModel::reset() {
    *this = FocusModel();
}

void FocusModel::startAutofocus(KcsCoordinateSystem coordinates) {
    // The lens moves in one step. The timestamp and frame count restart the focus window that
    // inFocus checks.
    lensPosition_ = targetLensPosition(coordinates);
    focused_ = true;
    focusedAt_ = Clock::now();
    framesSinceFocus_ = 0;
}

void FocusModel::frameDelivered(int loopPosition) {
    loopPosition_ = loopPosition;
    ++framesSinceFocus_;
}

void FocusModel::overridePoints(const std::vector<FocusPoint>& points, uint32_t reportedCount) {
    points_ = points;
    reportedCount_ = reportedCount;
    focused_ = false;
}

void FocusModel::drive(FocusStep step, bool towardInfinity) {
    lensPosition_ = sim_media::drivenLens(lensPosition_, step, towardInfinity);
    focused_ = false;
}

void FocusModel::setLensPosition(int position) {
    lensPosition_ = std::clamp(position, sim_media::kLensNearest, sim_media::kLensInfinity);
}

int FocusModel::targetLensPosition(KcsCoordinateSystem coordinates) const {
    // With no placed point, the target is the subject's sharp position. Otherwise it is the
    // nearest scene plane inside the placed point's rectangle at the current subject phase.
    if (!placedPoint_)
        return sim_media::sharpLensPosition(sim_media::ScenePlane::Subject);
    KcsRect area = afRect(coordinates);
    sim_media::FrameRegion region = sim_media::regionOf({area.x, area.y, area.width, area.height},
                                                        coordinates.width, coordinates.height);
    return sim_media::sharpLensPosition(
        sim_media::nearestPlaneIn(region, subjectPhase(), aspectOf(coordinates)));
}

void FocusModel::placeAfPoint(KcsPoint centre) {
    placedPoint_ = centre;
    focused_ = false;
}

KcsPoint FocusModel::afPoint(KcsCoordinateSystem coordinates) const {
    return placedPoint_.value_or(KcsPoint{coordinates.width / 2, coordinates.height / 2});
}

KcsRect FocusModel::afRect(KcsCoordinateSystem coordinates) const {
    // Tracking gives a square of side 2 * radius * height, centred on the subject's fractional
    // position. Example: radius 0.1 at height 3376 gives side 675. With subject x 0.5 and width
    // 6000, the left edge is 3000 - 337 = 2663.
    if (!placedPoint_) {
        SubjectPlacement subject = subjectAt(subjectPhase());
        int side = static_cast<int>(2 * subject.radius * coordinates.height);
        return KcsRect{static_cast<int>(subject.x * coordinates.width) - side / 2,
                       static_cast<int>(subject.y * coordinates.height) - side / 2, side, side};
    }
    KcsRect size = pointSize(coordinates);
    // The placed centre goes through fittedCentre, which keeps a point-sized rectangle inside the
    // coordinate system.
    sim_media::CoordPoint centre =
        sim_media::fittedCentre({placedPoint_->x, placedPoint_->y}, size.width, size.height,
                                coordinates.width, coordinates.height);
    return KcsRect{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

double FocusModel::subjectPhase() const {
    return loopPosition_ / double(LiveViewFrames::kLoopLength);
}

bool FocusModel::inFocus() const {
    // Focus is lost once the frame count reaches kFocusFrames (60). Otherwise it lasts
    // kFocusMilliseconds through scaledDelay, and a time factor of 0 removes the time limit.
    if (!focused_ || framesSinceFocus_ >= kFocusFrames)
        return false;
    return timeFactor() == 0 || Clock::now() < focusedAt_ + scaledDelay(kFocusMilliseconds);
}

void FocusModel::fill(FocusInfo& info, KcsCoordinateSystem coordinates) const {
    // Zeroing the whole structure leaves every unused point and field at zero.
    std::memset(&info, 0, sizeof info);
    info.imageRect = KcsRect{0, 0, coordinates.width, coordinates.height};
    info.executeMode = 1;
    if (!points_) {
        fillTracking(info, coordinates);
        return;
    }
    // The count is reported exactly as the test gave it, even if it differs from the number of
    // stored points. Only up to KCS_MAX_FOCUS_POINTS entries are copied.
    info.pointCount = reportedCount_;
    size_t stored = std::min<size_t>(points_->size(), KCS_MAX_FOCUS_POINTS);
    std::copy_n(points_->begin(), stored, info.points);
}

// A fixed centre point, the selected point (on the subject or where the program placed it),
// and one point that is not valid.
void FocusModel::fillTracking(FocusInfo& info, KcsCoordinateSystem coordinates) const {
    int width = coordinates.width;
    int height = coordinates.height;
    // Example at 6000 x 3376: centre is {2750, 1477, 500, 422} and corner is {300, 168, 500, 422}.
    KcsRect centre{width / 2 - width / 24, height / 2 - height / 16, width / 12, height / 8};
    KcsRect corner{width / 20, height / 20, width / 12, height / 8};
    info.pointCount = 3;
    info.points[0] = point(1, 0, kOutOfFocus, centre);
    info.points[1] = point(1, 1, inFocus() ? kInFocus : kOutOfFocus, afRect(coordinates));
    info.points[2] = point(0, 0, kOutOfFocus, corner);
}

} // namespace kestrel_sdk
