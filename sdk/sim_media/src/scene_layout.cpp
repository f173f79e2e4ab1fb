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
constexpr FramePoint kOpenSky{0.12, 0.2};

// The region in units of the frame's height (the frame is aspect wide and 1 high).
FrameRegion inHeights(const FrameRegion& region, double aspect) {
    return FrameRegion{region.x * aspect, region.y, region.width * aspect, region.height};
}

bool overlaps(const FrameRegion& a, const FrameRegion& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool subjectTouches(const FrameRegion& region, double phase, double aspect) {
    SubjectPlacement subject = subjectAt(phase);
    FrameRegion area = inHeights(region, aspect);
    double centreX = subject.x * aspect;
    double nearestX = std::clamp(centreX, area.x, area.x + area.width);
    double nearestY = std::clamp(subject.y, area.y, area.y + area.height);
    return std::hypot(nearestX - centreX, nearestY - subject.y) < subject.radius;
}

} // namespace

int sharpLensPosition(ScenePlane plane) {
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
    return {0.5 + 0.28 * std::cos(angle), 0.55 + 0.18 * std::sin(2 * angle), 0.09};
}

FrameRegion productRegion(double aspect) {
    double width = kProductWidth / aspect;
    return FrameRegion{0.5 - width / 2, kProductBottom - kProductHeight, width, kProductHeight};
}

ScenePlane nearestPlaneIn(const FrameRegion& region, double phase, double aspect) {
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

} // namespace sim_media
