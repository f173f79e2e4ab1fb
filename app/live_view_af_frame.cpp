/*
 * Works out where the AF frame lies, both in the camera's AF space and as an outline on the shown
 * picture, for Heron and Kestrel frames; other makes have none. Unmagnified, outlineAtOne hands
 * each make's numbers to its outline helper. Magnified, afFrameInSpace gives the area that
 * aids::afFrameInView maps into the view, and a failed mapping passes its reason on as skipped.
 */
#include "live_view_af_frame.h"

#include "live_view_outline.h"
#include "magnifier.h"

#include <algorithm>
#include <limits>

namespace {

using control::LiveViewFrame;
using control::Make;

bool hasArea(const SpaceRect& rect) {
    return rect.width > 0 && rect.height > 0;
}

// start + extent, kept within 32 bits.
int32_t farEdge(int32_t start, int32_t extent) {
    // Summed in 64 bits, so x = 2147483000 with width 1000 clamps to 2147483647 instead of
    // wrapping.
    const int64_t edge = int64_t{start} + extent;
    return static_cast<int32_t>(std::clamp<int64_t>(edge, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The Kestrel frame's edges: the AF frame in focus, else the AF point the camera reports, else
// the edges the last focus left.
KestrelAfFrame kestrelEdges(const LiveViewFrame& frame) {
    const SpaceRect& point = frame.lens.afPoint;
    if (!frame.inFocus && hasArea(point))
        return {frame.coordWidth, frame.coordHeight,
                point.x,          farEdge(point.x, point.width),
                point.y,          farEdge(point.y, point.height)};
    return {frame.coordWidth, frame.coordHeight, frame.afLeft,
            frame.afRight,    frame.afTop,       frame.afBottom};
}

// The Heron AF area's centre in the control's whole units: the header's centre when it lies
// inside the AF space, else the control's centre.
QPoint heronCentre(const LiveViewFrame& frame, const ShownPicture& shown) {
    const QSize space = afSpaceOf(frame);
    const SpaceRect& area = frame.lens.afPoint;
    // Halving rounds down on odd sizes: x 10 and width 5 give a centre of 12.
    const QPoint centre(area.x + area.width / 2, area.y + area.height / 2);
    if (space.isEmpty() || !QRect(QPoint(0, 0), space).contains(centre))
        return shown.centre;
    // Scaled from AF space to the view and truncated: a space 1000 wide, a view 500 wide and
    // centre x 300 give 150.
    return QPoint(static_cast<int>(centre.x() * shown.view.width() / space.width()),
                  static_cast<int>(centre.y() * shown.view.height() / space.height()));
}

std::optional<QRectF> outlineAtOne(const LiveViewFrame& frame, const ShownPicture& shown) {
    if (frame.make == Make::Heron) {
        const QPoint centre = heronCentre(frame, shown);
        return heronAfOutline(shown.view, shown.pixels, centre.x(), centre.y(), frame.afWidth,
                              frame.afHeight);
    }
    if (frame.make == Make::Kestrel)
        return kestrelAfOutline(shown.view, shown.pixels, kestrelEdges(frame));
    return std::nullopt;
}

} // namespace

QSize afSpaceOf(const LiveViewFrame& frame) {
    const QSize space(frame.lens.spaceWidth, frame.lens.spaceHeight);
    // Either side zero or less gives an invalid QSize, so callers test a single empty state.
    return space.isEmpty() ? QSize() : space;
}

QRectF afFrameInSpace(const LiveViewFrame& frame) {
    if (frame.make == Make::Heron)
        return hasArea(frame.lens.afPoint)
                   ? QRectF(frame.lens.afPoint.x, frame.lens.afPoint.y, frame.lens.afPoint.width,
                            frame.lens.afPoint.height)
                   : QRectF();
    if (frame.make != Make::Kestrel)
        return QRectF();
    const KestrelAfFrame edges = kestrelEdges(frame);
    // Built from its corners, so a right edge left of the left edge, or a bottom above the top,
    // makes it empty, and a null QRectF is returned.
    const QRectF area(QPointF(edges.left, edges.top), QPointF(edges.right, edges.bottom));
    return area.isEmpty() ? QRectF() : area;
}

aids::Checked<std::optional<QRectF>> afOutlineOn(const LiveViewFrame& frame,
                                                 const ShownPicture& shown) {
    using Outline = std::optional<QRectF>;
    if (!shown.magnified)
        return Outline(outlineAtOne(frame, shown));
    const QRectF area = afFrameInSpace(frame);
    // No area, or an unknown make, gives no outline rather than a skipped one.
    if (area.isEmpty())
        return Outline();
    const aids::Checked<QRectF> mapped =
        aids::afFrameInView(afSpaceOf(frame), *shown.magnified, area, QSizeF(shown.pixels));
    // The reason is passed on, so callers can tell a refused mapping from a frame with no area.
    if (!mapped)
        return aids::Checked<Outline>::skipped(*mapped.reason());
    return Outline(*mapped);
}
