#include "focus_frame.h"

#include "state/shared_state.h"

#include <algorithm>

namespace {

bool inFocus(const FocusPoint& point) {
    return point.valid == 1 && point.selected == 1 &&
           (point.focusState == 1 || point.focusState == 0x10);
}

} // namespace

void takeAfFrame(const FocusInfo& focus) {
    const uint32_t count = std::min<uint32_t>(focus.pointCount, KCS_MAX_FOCUS_POINTS);
    for (uint32_t i = 0; i < count; ++i) {
        const FocusPoint& point = focus.points[i];
        if (!inFocus(point))
            continue;
        afFrameLeft = point.rect.x;
        afFrameRight = point.rect.x + point.rect.width;
        afFrameTop = point.rect.y;
        afFrameBottom = point.rect.y + point.rect.height;
        afInFocus = 1;
        return;
    }
}
