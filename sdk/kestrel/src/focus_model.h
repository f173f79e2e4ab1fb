// The camera's live-view focus: AF points that track the moving subject, in focus after a
// live-view AF run and drifting out of focus as the subject moves on. Tests may replace the
// points. UI thread only.
#pragma once

#include "kcsdk.h"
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
    void startAutofocus();
    // A live-view frame of the loop position went out; the subject moved there.
    void frameDelivered(int loopPosition);
    // Points as given, with the count field as given; clears the AF state.
    void overridePoints(const std::vector<FocusPoint>& points, uint32_t reportedCount);
    void fill(FocusInfo& info, KcsCoordinateSystem coordinates) const;

  private:
    bool inFocus() const;
    void fillTracking(FocusInfo& info, KcsCoordinateSystem coordinates) const;

    bool focused_ = false;
    Clock::time_point focusedAt_{};
    int framesSinceFocus_ = 0;
    int loopPosition_ = 0;
    std::optional<std::vector<FocusPoint>> points_;
    uint32_t reportedCount_ = 0;
};

} // namespace kestrel_sdk
