// Draws what the simulated camera sees: a landscape with a subject moving along a loop, the
// settings in force burnt in as text on still pictures, a frame counter on live view.
#pragma once

#include "rgb_image.h"

#include <string>

namespace kestrel_sdk {

// Where the moving subject is at a phase of its loop (0 to 1): centre as fractions of the
// picture's width and height, radius as a fraction of its height.
struct SubjectPlacement {
    double x;
    double y;
    double radius;
};
SubjectPlacement subjectAt(double phase);

struct StillScene {
    int shotNumber = 0;
    int isoSpeed = 400;   // arithmetic speed for the noise; 0 for Auto
    std::string isoText;  // e.g. "400", "AUTO"
    int whiteBalance = 0; // property value, tints the scene
    std::string whiteBalanceText;
    std::string caption; // model and file name
};

RgbImage renderStill(int width, int height, const StillScene& scene);
RgbImage renderLiveFrame(int width, int height, int frameIndex, int loopLength);

} // namespace kestrel_sdk
