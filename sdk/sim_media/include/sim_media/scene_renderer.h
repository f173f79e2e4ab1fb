// Draws what a simulated camera sees: a landscape with a subject moving along a loop, the
// settings in force burnt in as text on still pictures, a frame counter on live view. Each
// camera make has its own look (SceneStyle).
#pragma once

#include "sim_media/rgb_image.h"

#include <string>

namespace sim_media {

// Where the moving subject is at a phase of its loop (0 to 1): centre as fractions of the
// picture's width and height, radius as a fraction of its height.
struct SubjectPlacement {
    double x;
    double y;
    double radius;
};
SubjectPlacement subjectAt(double phase);

// The colours of a scene and the label of its live-view frames.
struct SceneStyle {
    Rgb skyTop{40, 90, 170};
    Rgb skyHorizon{170, 200, 230};
    Rgb groundHorizon{70, 130, 50};
    Rgb groundBottom{35, 70, 25};
    Rgb sun{250, 220, 120};
    Rgb subjectRing{200, 40, 40};
    int trees = 7;
    const char* liveLabel = "LIVE";
};

// White-balance kinds that tint a still picture.
enum WhiteBalanceTint : int {
    kTintNone = 0,
    kTintDaylight = 1,
    kTintCloudy = 2,
    kTintTungsten = 3,
    kTintFluorescent = 4,
    kTintFlash = 5,
    kTintWhitePaper = 6,
    kTintShade = 8,
    kTintColourTemperature = 9,
};

struct StillScene {
    int shotNumber = 0;
    int isoSpeed = 400;   // arithmetic speed for the noise; 0 for Auto
    std::string isoText;  // e.g. "400", "AUTO"
    int whiteBalance = 0; // a WhiteBalanceTint
    std::string whiteBalanceText;
    std::string caption; // model and file name
};

RgbImage renderStill(int width, int height, const StillScene& scene,
                     const SceneStyle& style = SceneStyle{});
RgbImage renderLiveFrame(int width, int height, int frameIndex, int loopLength,
                         const SceneStyle& style = SceneStyle{});

} // namespace sim_media
