/*
 * Clamps a window's top-left corner so its frame fits the available area, and tests whether a
 * frame lies whole inside some screen area.
 */
#include "window_placement.h"

#include <algorithm>

QPoint fitOnScreen(QPoint wanted, QSize frame, const QRect& available) {
    // For example, with the area at 0,0 sized 1920x1040 and a frame 800 wide, a wanted x of 1500
    // becomes min(1500, 1120) = 1120.
    const int x = std::min(wanted.x(), available.x() + available.width() - frame.width());
    const int y = std::min(wanted.y(), available.y() + available.height() - frame.height());
    return {std::max(x, available.left()), std::max(y, available.top())};
}

bool fitsOneArea(const QRect& frame, const QList<QRect>& areas) {
    return std::any_of(areas.begin(), areas.end(),
                       [&frame](const QRect& area) { return area.contains(frame); });
}
