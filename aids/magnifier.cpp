/*
 * Works out the magnifier's geometry as plain functions with no shared state: magnifiedRegion
 * sizes a region by the factor and places it around the AF frame's centre, movedRegion shifts a
 * region a quarter of its side at a time, and afFrameInView maps the AF frame into the pixels of a
 * view that shows the region. Each checks its inputs first and returns a skip reason instead of a
 * rectangle when the frame is empty, the AF frame's centre lies outside it, or the region is empty
 * or not inside the frame. Edges are clamped so that a region never crosses the frame.
 */
#include "magnifier.h"

#include "reason_text.h"

#include <algorithm>
#include <cmath>

namespace aids {

namespace {

// A side of `whole` units divided by the factor, rounded, at least 1.
int magnifiedSide(int whole, Magnification magnification) {
    // The enumerators' values are the factors, so 5x divides by 5.0. For example, a 1024x576 frame
    // gives 204.8 and 115.2, which round to a 205x115 region.
    const double factor = static_cast<int>(magnification);
    return std::max(1, static_cast<int>(std::lround(whole / factor)));
}

// The region's near edge for a wanted centre, kept so that the region lies inside the frame.
int placedEdge(double centre, int side, int frameSide) {
    // Rounded, then clamped to 0..frameSide-side. The upper bound is never below 0, because side
    // is at most the frame's side. For example, centre x 100 with side 205 gives lround(-2.5) =
    // -3, which is clamped to 0.
    const long edge = std::lround(centre - side / 2.0);
    return static_cast<int>(std::clamp<long>(edge, 0, frameSide - side));
}

QRect frameRect(QSize frame) {
    return {QPoint(0, 0), frame};
}

} // namespace

Magnification nextMagnification(Magnification magnification) {
    switch (magnification) {
    case Magnification::One:
        return Magnification::Five;
    case Magnification::Five:
        return Magnification::Ten;
    case Magnification::Ten:
        // Ten, and any value outside the three, fall through to 1x.
        break;
    }
    return Magnification::One;
}

Checked<QRect> magnifiedRegion(QSize frame, QRectF afFrame, Magnification magnification) {
    if (frame.isEmpty())
        return Checked<QRect>::skipped("magnifier: frame is " + sizeText(frame));
    const QPointF centre = afFrame.center();
    // Checked before any arithmetic, so a centre outside the frame never produces a clamped
    // region.
    if (!QRectF(frameRect(frame)).contains(centre))
        return Checked<QRect>::skipped("magnifier: AF frame centre " + pointText(centre) +
                                       " outside the frame " + sizeText(frame));
    const int width = magnifiedSide(frame.width(), magnification);
    const int height = magnifiedSide(frame.height(), magnification);
    return QRect(placedEdge(centre.x(), width, frame.width()),
                 placedEdge(centre.y(), height, frame.height()), width, height);
}

SkipReason whyRegionUnusable(QSize frame, QRect region) {
    if (region.isEmpty())
        return "magnifier: region " + rectText(region) + " is empty";
    if (!frameRect(frame).contains(region))
        return "magnifier: region " + rectText(region) + " outside the frame " + sizeText(frame);
    return std::nullopt;
}

Checked<QRect> movedRegion(QSize frame, QRect region, RegionStep step) {
    if (SkipReason why = whyRegionUnusable(frame, region))
        return Checked<QRect>::skipped(*why);
    // At least one unit, so a region narrower than four still moves. A 205-wide region moves 51.
    const int across = std::max(1, region.width() / kRegionStepDivisor);
    const int down = std::max(1, region.height() / kRegionStepDivisor);
    QPoint corner = region.topLeft();
    switch (step) {
    case RegionStep::Left:
        corner.rx() -= across;
        break;
    case RegionStep::Right:
        corner.rx() += across;
        break;
    case RegionStep::Up:
        corner.ry() -= down;
        break;
    case RegionStep::Down:
        corner.ry() += down;
        break;
    }
    // Clamped after the step, so a step past an edge stops at it. The bounds are valid because
    // whyRegionUnusable has already checked that the region fits inside the frame.
    corner.setX(std::clamp(corner.x(), 0, frame.width() - region.width()));
    corner.setY(std::clamp(corner.y(), 0, frame.height() - region.height()));
    return QRect(corner, region.size());
}

Checked<QRectF> afFrameInView(QSize frame, QRect region, QRectF afFrame, QSizeF view) {
    if (SkipReason why = whyRegionUnusable(frame, region))
        return Checked<QRectF>::skipped(*why);
    if (!afFrame.intersects(QRectF(region)))
        return Checked<QRectF>::skipped("magnifier: AF frame outside the region " +
                                        rectText(region));
    // The region's width and height are non-zero here, because empty regions were skipped. For
    // example, a 205x115 region at (12, 34) shown in a 1025x575 view scales by 5: an AF frame with
    // its corner at (52, 54) moves to (40, 20) and lands at (200, 100).
    const double scaleX = view.width() / region.width();
    const double scaleY = view.height() / region.height();
    const QPointF shift = -QPointF(region.topLeft());
    const QRectF moved = afFrame.translated(shift);
    return QRectF(moved.left() * scaleX, moved.top() * scaleY, moved.width() * scaleX,
                  moved.height() * scaleY);
}

} // namespace aids
