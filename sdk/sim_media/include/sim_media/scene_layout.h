// Where things are in the simulated cameras' scene and how far away: a subject moving along a
// loop nearest to the camera, a product standing still further back, and the landscape behind
// them. Each plane is sharp at its own lens position.
#pragma once

#include "sim_media/lens.h"

#include <span>
#include <string_view>

namespace sim_media {

enum class ScenePlane { Subject, Product, Background };

// The lens position at which the plane is sharp.
int sharpLensPosition(ScenePlane plane);

// Where the moving subject is at a phase of its loop (0 to 1): centre as fractions of the
// picture's width and height, radius as a fraction of its height.
struct SubjectPlacement {
    double x;
    double y;
    double radius;
};
SubjectPlacement subjectAt(double phase);

// The product's front as fractions of a frame of that aspect (width / height), and the label
// on it.
FrameRegion productRegion(double aspect);
FrameRegion labelRegion(double aspect);

// The lines of fine print on the label and the block they fill: print too fine to resolve in
// a whole frame, legible in a zoomed one. A font pixel is kFinePrintGlyph heights of the
// frame; a line follows every ten font pixels.
constexpr double kFinePrintGlyph = 0.0011;
constexpr int kFinePrintPitch = 10;
std::span<const std::string_view> finePrintLines();
FrameRegion finePrintRegion(double aspect);

// The nearest plane with any part inside the region (fractions of the frame) when the subject
// is at the phase, in a frame of that aspect: what an AF area there focuses on.
ScenePlane nearestPlaneIn(const FrameRegion& region, double phase, double aspect);

// A point of the plane as fractions of the frame: the subject's centre at the phase, the
// product's centre, or a point of the sky that nothing ever covers.
struct FramePoint {
    double x;
    double y;
};
FramePoint planePoint(ScenePlane plane, double phase, double aspect);
// The centre of the block of fine print.
FramePoint finePrintCentre(double aspect);

} // namespace sim_media
