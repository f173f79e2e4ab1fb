// The camera's live-view focus: the lens's focus position, moved by the focus drive and by a
// live-view AF run; the AF point, which tracks the moving subject until the program places it;
// and the focus state, in focus after an AF run and drifting out of focus as the subject moves
// on. Tests may replace the reported points. UI thread only.
#pragma once

#include "kcsdk.h"
#include "media.h"
#include "sim_timing.h"

#include <optional>
#include <vector>

static_assert(sizeof(FocusPoint) == 32, "FocusPoint is 32 bytes");
static_assert(sizeof(FocusInfo) == 33720, "FocusInfo is 33720 bytes");

namespace kestrel_sdk {

class FocusModel {
  public:
    // Focus holds for this many frames, or this long at time factor 1, after an AF run.
    static constexpr int kFocusFrames = 60;
    static constexpr double kFocusMilliseconds = 2000;

    void reset();
    // An AF run: the lens focuses on the nearest thing under the AF point.
    void startAutofocus(KcsCoordinateSystem coordinates);
    // A live-view frame of the loop position went out; the subject moved there.
    void frameDelivered(int loopPosition);
    // Points as given, with the count field as given; clears the AF state.
    void overridePoints(const std::vector<FocusPoint>& points, uint32_t reportedCount);
    void fill(FocusInfo& info, KcsCoordinateSystem coordinates) const;

    // One step of the focus drive; the camera no longer reports focus.
    void drive(FocusStep step, bool towardInfinity);
    int lensPosition() const { return lensPosition_; }
    void setLensPosition(int position);
    // The lens position at which what lies under the AF point now is sharp.
    int targetLensPosition(KcsCoordinateSystem coordinates) const;

    // The program places the AF point (its centre); the camera no longer reports focus.
    void placeAfPoint(KcsPoint centre);
    // The point as placed; the centre of the coordinate system while it tracks the subject.
    KcsPoint afPoint(KcsCoordinateSystem coordinates) const;
    // The selected AF point's rectangle: on the subject, or the placed point moved inside.
    KcsRect afRect(KcsCoordinateSystem coordinates) const;
    // The subject's phase in its loop at the last frame.
    double subjectPhase() const;

  private:
    bool inFocus() const;
    void fillTracking(FocusInfo& info, KcsCoordinateSystem coordinates) const;

    bool focused_ = false;
    Clock::time_point focusedAt_{};
    int framesSinceFocus_ = 0;
    int loopPosition_ = 0;
    std::optional<std::vector<FocusPoint>> points_;
    uint32_t reportedCount_ = 0;
    int lensPosition_ = sim_media::kLensAtStartUp;
    std::optional<KcsPoint> placedPoint_;
};

} // namespace kestrel_sdk
