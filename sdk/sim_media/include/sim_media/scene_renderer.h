// Draws what a simulated camera sees: a landscape with a product in front of it and a subject
// moving along a loop (sim_media/scene_layout.h), blurred where the lens is off focus, the
// settings in force burnt in as text on still pictures (exposure compensation brightening or
// darkening them), a frame counter on live view. Each
// camera make has its own look (SceneStyle).
#pragma once

#include "sim_media/lens.h"
#include "sim_media/rgb_image.h"
#include "sim_media/scene_layout.h"

#include <string>

namespace sim_media {

class DepthScene;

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
    int lensPosition = kLensAtStartUp;
    int exposureThirds = 0; // exposure compensation in thirds of an EV; shown when not 0
};

RgbImage renderStill(int width, int height, const StillScene& scene,
                     const SceneStyle& style = SceneStyle{});
// Frame frameIndex of the live-view loop: the scene with the lens at that position and the
// frame counter of the scene's style.
RgbImage renderLiveFrame(DepthScene& scene, int lensPosition, int frameIndex, int loopLength);

} // namespace sim_media
