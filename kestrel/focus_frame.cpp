/*
 * Copies the camera's focus record and a frame's zoom property into the shared live-view state.
 * The first selected, in-focus point becomes the AF frame as four edges. The first selected point,
 * whatever its focus state, becomes liveViewLens's AF point as x, y, width and height. The zoom
 * rectangle becomes its shown region.
 */
#include "focus_frame.h"

#include "state/lens_view.h"
#include "state/shared_state.h"

#include <algorithm>
#include <limits>

namespace {

bool selected(const FocusPoint& point) {
    return point.valid == 1 && point.selected == 1;
}

bool inFocus(const FocusPoint& point) {
    // Focus states 1 and 0x10 both count as in focus.
    return selected(point) && (point.focusState == 1 || point.focusState == 0x10);
}

uint32_t pointsHeld(const FocusInfo& focus) {
    // pointCount comes from the camera, and capping it at the array's size keeps both loops inside
    // points.
    return std::min<uint32_t>(focus.pointCount, KCS_MAX_FOCUS_POINTS);
}

// An edge at start + extent, when it fits the 32-bit AF variables.
bool edge(int32_t start, int32_t extent, int32_t& result) {
    // Summing in 64 bits cannot overflow: x = 2147483600 with width = 100 gives 2147483700, above
    // INT32_MAX, so the point is passed over rather than wrapped.
    const int64_t value = int64_t{start} + extent;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    result = static_cast<int32_t>(value);
    return true;
}

} // namespace

void takeAfFrame(const FocusInfo& focus) {
    const uint32_t count = pointsHeld(focus);
    for (uint32_t i = 0; i < count; ++i) {
        const FocusPoint& point = focus.points[i];
        int32_t right = 0;
        int32_t bottom = 0;
        if (!inFocus(point) || !edge(point.rect.x, point.rect.width, right) ||
            !edge(point.rect.y, point.rect.height, bottom))
            continue;
        afFrameLeft = point.rect.x;
        afFrameRight = right;
        afFrameTop = point.rect.y;
        afFrameBottom = bottom;
        afInFocus = 1;
        return;
    }
}

void takeAfPoint(const FocusInfo& focus) {
    const uint32_t count = pointsHeld(focus);
    for (uint32_t i = 0; i < count; ++i) {
        const FocusPoint& point = focus.points[i];
        if (!selected(point))
            continue;
        liveViewLens.afPoint = {point.rect.x, point.rect.y, point.rect.width, point.rect.height};
        return;
    }
}

void takeShownRegion(KcsRef frame) {
    KcsRect shown{};
    if (KcsGetPropertyData(frame, KCS_PROP_LIVE_VIEW_ZOOM_RECT, 0, sizeof shown, &shown) == KCS_OK)
        liveViewLens.shown = {shown.x, shown.y, shown.width, shown.height};
}
