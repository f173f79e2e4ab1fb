// Movie recording: started and stopped through the movie-record property; on stop the camera
// writes a Motion-JPEG AVI of the scene to its card and announces it.
#pragma once

#include "device.h"

namespace kestrel_sdk {

constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 360;
constexpr double kMovieFramesPerSecond = 10;
constexpr int kMovieMaxFrames = 100;
// At time factor 0 a movie holds this many frames whatever its length.
constexpr int kMovieInstantFrames = 5;
// From the stop to the announcement of the movie file, at time factor 1.
constexpr double kMovieFinishMilliseconds = 500;

// Recording needs the camera card as the save-to target; else the camera is busy.
KcsError startMovie(Device& device);
KcsError stopMovie(Device& device);

} // namespace kestrel_sdk
