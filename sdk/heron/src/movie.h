// Movie recording and the movie data object: recording starts only while live view is on; the
// stop writes a Motion-JPEG AVI that appears as a movie item (child-added and event 265). The
// movie data capability answers the size query and reads pieces at the transfer rate.
#pragma once

#include "call.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

// At time factor 1: from the stop to the movie item.
constexpr double kMovieFinishMilliseconds = 500;
constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 360;
constexpr double kMovieFramesPerSecond = 10;
constexpr int kMovieMaxFrames = 100;
// At time factor 0 a movie holds this many frames whatever its length.
constexpr int kMovieInstantFrames = 5;

int32_t switchMovieRecord(int camera, uint32_t value, Phase phase);
int32_t getMovieSize(const Call& call, Target& target, Phase phase);
Plan planMovieRead(const Call& call);

} // namespace heron_module
