#include "focus_frame.h"

#include "state/shared_state.h"

#include <algorithm>
#include <limits>

namespace {

bool inFocus(const FocusPoint& point) {
    return point.valid == 1 && point.selected == 1 &&
           (point.focusState == 1 || point.focusState == 0x10);
}

// An edge at start + extent, when it fits the 32-bit AF variables.
bool edge(int32_t start, int32_t extent, int32_t& result) {
    const int64_t value = int64_t{start} + extent;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    result = static_cast<int32_t>(value);
    return true;
}

} // namespace

void takeAfFrame(const FocusInfo& focus) {
    const uint32_t count = std::min<uint32_t>(focus.pointCount, KCS_MAX_FOCUS_POINTS);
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
