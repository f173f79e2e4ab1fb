/*
 * Works out lens focus moves, which zoom factors are offered, and the part of a picture that a
 * zoom shows, both in whole pixels and as fractions of the picture.
 */
#include "sim_media/lens.h"

#include <algorithm>

namespace sim_media {

int focusStepLength(FocusStep step) {
    switch (step) {
    case FocusStep::Small:
        return 2;
    case FocusStep::Medium:
        return 10;
    default:
        return 50;
    }
}

int drivenLens(int position, FocusStep step, bool towardInfinity) {
    int length = focusStepLength(step);
    // A move past either end stops at kLensNearest or kLensInfinity.
    return std::clamp(position + (towardInfinity ? length : -length), kLensNearest, kLensInfinity);
}

bool isZoomFactor(int factor) {
    return factor == 1 || factor == 5 || factor == 10;
}

CoordRect zoomRect(int factor, CoordPoint centre, int width, int height) {
    if (factor <= 1 || width <= 0 || height <= 0)
        return CoordRect{0, 0, std::max(width, 0), std::max(height, 0)};
    // Sides round to the nearest pixel and are at least one: width 1000 at factor 5 gives 200, and
    // a centre x of 50 clamps the left edge to 0.
    int zoomWidth = std::max((width + factor / 2) / factor, 1);
    int zoomHeight = std::max((height + factor / 2) / factor, 1);
    int left = std::clamp(centre.x - zoomWidth / 2, 0, width - zoomWidth);
    int top = std::clamp(centre.y - zoomHeight / 2, 0, height - zoomHeight);
    return CoordRect{left, top, zoomWidth, zoomHeight};
}

CoordPoint fittedCentre(CoordPoint point, int areaWidth, int areaHeight, int width, int height) {
    auto fit = [](int value, int area, int side) {
        if (area >= side)
            return side / 2;
        // Keeps the area inside the side: an area of 200 in a side of 1000 lets the centre lie
        // from 100 to 900.
        return std::clamp(value, area / 2, side - (area - area / 2));
    };
    return CoordPoint{fit(point.x, areaWidth, width), fit(point.y, areaHeight, height)};
}

FrameRegion regionOf(const CoordRect& rect, int width, int height) {
    if (width <= 0 || height <= 0 || rect.width <= 0 || rect.height <= 0)
        return FrameRegion{};
    return FrameRegion{rect.x / double(width), rect.y / double(height), rect.width / double(width),
                       rect.height / double(height)};
}

} // namespace sim_media
