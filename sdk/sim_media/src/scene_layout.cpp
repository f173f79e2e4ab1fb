/*
 * Places the scene's elements in frame coordinates: x as a share of the frame's width and y as a
 * share of its height. Sizes are given in frame heights and divided by the aspect ratio, so shapes
 * keep their proportions on wide frames. nearestPlaneIn decides which plane a region shows,
 * checking the subject, then the product, then the background. planePoint gives a point to aim at
 * for each plane, and sharpLensPosition gives the lens position at which each plane is sharp.
 */
#include "sim_media/scene_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim_media {
namespace {

// The product, in heights of the frame: centred across, standing near the bottom.
constexpr double kProductWidth = 0.32;
constexpr double kProductHeight = 0.21;
constexpr double kProductBottom = 0.965;
// This point stands for the background plane in planePoint.
constexpr FramePoint kOpenSky{0.12, 0.2};
// The label within the product's front, and the fine print within the label, as shares of
// their width and height.
constexpr FrameRegion kLabelOnFront{0.08, 0.12, 0.84, 0.76};
constexpr double kFinePrintLeft = 0.06;
constexpr double kFinePrintTop = 0.38;
constexpr std::string_view kFinePrint[] = {"NET WT 250 G  LOT 0427", "KEEP DRY  STORE COOL",
                                           "BEST BEFORE 12 2031", "MADE FOR STUDIO TESTS"};
// Font cells: five pixels of glyph and one of space across, seven pixels down.
constexpr int kCellWidth = 6;
constexpr int kGlyphRows = 7;

// The region in units of the frame's height (the frame is aspect wide and 1 high).
FrameRegion within(const FrameRegion& outer, const FrameRegion& share) {
    // Shares are taken relative to outer. For the label, x = front.x + 0.08 × front.width.
    return FrameRegion{outer.x + share.x * outer.width, outer.y + share.y * outer.height,
                       share.width * outer.width, share.height * outer.height};
}

FrameRegion inHeights(const FrameRegion& region, double aspect) {
    // Multiplying x and width by the aspect ratio puts both axes in frame heights, so distances
    // measured across and down can be compared.
    return FrameRegion{region.x * aspect, region.y, region.width * aspect, region.height};
}

bool overlaps(const FrameRegion& a, const FrameRegion& b) {
    // The comparisons are strict: regions that only share an edge, or that have zero width or
    // height, do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool subjectTouches(const FrameRegion& region, double phase, double aspect) {
    SubjectPlacement subject = subjectAt(phase);
    FrameRegion area = inHeights(region, aspect);
    double centreX = subject.x * aspect;
    // This is the point of the region nearest to the subject's centre, in heights. A centre inside
    // the region gives distance 0, so it touches.
    double nearestX = std::clamp(centreX, area.x, area.x + area.width);
    double nearestY = std::clamp(subject.y, area.y, area.y + area.height);
    return std::hypot(nearestX - centreX, nearestY - subject.y) < subject.radius;
}

} // namespace

int sharpLensPosition(ScenePlane plane) {
    // Any plane other than Subject or Product falls to the default case.
    switch (plane) {
    case ScenePlane::Subject:
        return 320;
    case ScenePlane::Product:
        return 500;
    default:
        return 880;
    }
}

SubjectPlacement subjectAt(double phase) {
    double angle = 2 * std::numbers::pi * phase;
    // One loop per unit of phase. x swings 0.5 ± 0.28 while y swings 0.55 ± 0.18 twice as fast,
    // tracing a figure of eight. Phase 0 gives (0.78, 0.55). The radius, in heights, is the same
    // at every phase.
    return {0.5 + 0.28 * std::cos(angle), 0.55 + 0.18 * std::sin(2 * angle), 0.09};
}

FrameRegion productRegion(double aspect) {
    // At a 16:9 aspect the width is 0.32 / 1.778 ≈ 0.18 of the frame, so x ≈ 0.41 and y = 0.755.
    double width = kProductWidth / aspect;
    return FrameRegion{0.5 - width / 2, kProductBottom - kProductHeight, width, kProductHeight};
}

FrameRegion labelRegion(double aspect) {
    return within(productRegion(aspect), kLabelOnFront);
}

std::span<const std::string_view> finePrintLines() {
    return kFinePrint;
}

FrameRegion finePrintRegion(double aspect) {
    size_t columns = 0;
    for (std::string_view line : kFinePrint)
        columns = std::max(columns, line.size());
    FrameRegion label = labelRegion(aspect);
    // The widest line has 22 characters, giving (22 × 6 − 1) font pixels. Dividing by the aspect
    // turns heights into a share of the width.
    double width = (static_cast<double>(columns) * kCellWidth - 1) * kFinePrintGlyph / aspect;
    // Each line after the first starts kFinePrintPitch font pixels below the one before, and the
    // last line adds its full seven rows.
    double height = ((std::size(kFinePrint) - 1) * kFinePrintPitch + kGlyphRows) * kFinePrintGlyph;
    return FrameRegion{label.x + kFinePrintLeft * label.width,
                       label.y + kFinePrintTop * label.height, width, height};
}

ScenePlane nearestPlaneIn(const FrameRegion& region, double phase, double aspect) {
    // The subject is checked first as the plane nearest the camera, so it wins wherever it
    // overlaps the product.
    if (subjectTouches(region, phase, aspect))
        return ScenePlane::Subject;
    if (overlaps(region, productRegion(aspect)))
        return ScenePlane::Product;
    return ScenePlane::Background;
}

FramePoint planePoint(ScenePlane plane, double phase, double aspect) {
    switch (plane) {
    case ScenePlane::Subject: {
        SubjectPlacement subject = subjectAt(phase);
        return {subject.x, subject.y};
    }
    case ScenePlane::Product: {
        FrameRegion product = productRegion(aspect);
        return {product.x + product.width / 2, product.y + product.height / 2};
    }
    default:
        return kOpenSky;
    }
}

FramePoint finePrintCentre(double aspect) {
    FrameRegion block = finePrintRegion(aspect);
    return {block.x + block.width / 2, block.y + block.height / 2};
}

} // namespace sim_media
