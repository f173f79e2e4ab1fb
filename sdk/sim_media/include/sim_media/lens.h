// The simulated cameras' lens: its focus position and focus drive, and the live-view zoom
// that shows a region of the frame. Pure values and geometry, shared by both camera makes.
#pragma once

#include <compare>

namespace sim_media {

// Focus positions in lens steps, from the nearest distance the lens focuses on to infinity.
constexpr int kLensNearest = 0;
constexpr int kLensInfinity = 1000;
// Where the lens rests after the camera is switched on: nothing in the scene is sharp there.
constexpr int kLensAtStartUp = 700;

enum class FocusStep { Small, Medium, Large };

// Lens steps of one focus drive step: 2, 10 and 50.
int focusStepLength(FocusStep step);
// The lens position after one drive step toward infinity or toward the near end, kept in range.
int drivenLens(int position, FocusStep step, bool towardInfinity);

// A part of the frame, as fractions of its width and height.
struct FrameRegion {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
    auto operator<=>(const FrameRegion&) const = default;
};

// What the lens shows: where it is focused and which region of the frame fills the picture.
struct LensView {
    int lensPosition = kLensAtStartUp;
    FrameRegion view;
    auto operator<=>(const LensView&) const = default;
};

// A rectangle or point in a camera's coordinate system (AF or sensor coordinates).
struct CoordRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    auto operator<=>(const CoordRect&) const = default;
};
struct CoordPoint {
    int x = 0;
    int y = 0;
    auto operator<=>(const CoordPoint&) const = default;
};

// The zoom factors of live view: 1 (whole frame), 5 and 10.
bool isZoomFactor(int factor);
// The region a zoom shows in a coordinate system of width x height: a factor-th of each side,
// centred on the point as nearly as it fits inside the frame. The whole frame at factor 1 or
// for an empty coordinate system.
CoordRect zoomRect(int factor, CoordPoint centre, int width, int height);
// The centre of an area of areaWidth x areaHeight placed on the point as nearly as the area
// fits inside the frame.
CoordPoint fittedCentre(CoordPoint point, int areaWidth, int areaHeight, int width, int height);
// The rectangle as fractions of a width x height frame; the whole frame when it is empty.
FrameRegion regionOf(const CoordRect& rect, int width, int height);

} // namespace sim_media
