#include "focus_model.h"

#include "live_view_frames.h"
#include "media.h"

#include <algorithm>
#include <cstring>

namespace kestrel_sdk {
namespace {

constexpr uint32_t kInFocus = 1;
constexpr uint32_t kOutOfFocus = 0;

FocusPoint point(uint32_t valid, uint32_t selected, uint32_t state, KcsRect rect) {
    return FocusPoint{valid, selected, state, rect, 0};
}

} // namespace

void FocusModel::reset() {
    *this = FocusModel();
}

void FocusModel::startAutofocus() {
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

bool FocusModel::inFocus() const {
    if (!focused_ || framesSinceFocus_ >= kFocusFrames)
        return false;
    return timeFactor() == 0 || Clock::now() < focusedAt_ + scaledDelay(kFocusMilliseconds);
}

void FocusModel::fill(FocusInfo& info, KcsCoordinateSystem coordinates) const {
    std::memset(&info, 0, sizeof info);
    info.imageRect = KcsRect{0, 0, coordinates.width, coordinates.height};
    info.executeMode = 1;
    if (!points_) {
        fillTracking(info, coordinates);
        return;
    }
    info.pointCount = reportedCount_;
    size_t stored = std::min<size_t>(points_->size(), KCS_MAX_FOCUS_POINTS);
    std::copy_n(points_->begin(), stored, info.points);
}

// A fixed centre point, the selected point on the subject, and one point that is not valid.
void FocusModel::fillTracking(FocusInfo& info, KcsCoordinateSystem coordinates) const {
    int width = coordinates.width;
    int height = coordinates.height;
    SubjectPlacement subject = subjectAt(loopPosition_ / double(LiveViewFrames::kLoopLength));
    int side = static_cast<int>(2 * subject.radius * height);
    KcsRect onSubject{static_cast<int>(subject.x * width) - side / 2,
                      static_cast<int>(subject.y * height) - side / 2, side, side};
    KcsRect centre{width / 2 - width / 24, height / 2 - height / 16, width / 12, height / 8};
    KcsRect corner{width / 20, height / 20, width / 12, height / 8};
    info.pointCount = 3;
    info.points[0] = point(1, 0, kOutOfFocus, centre);
    info.points[1] = point(1, 1, inFocus() ? kInFocus : kOutOfFocus, onSubject);
    info.points[2] = point(0, 0, kOutOfFocus, corner);
}

} // namespace kestrel_sdk
