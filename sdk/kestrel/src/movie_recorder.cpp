/*
 * Records movies. startMovie marks the device as recording from now and sets the movie-record
 * property. stopMovie clears the flag and renders the live-view loop into a Motion-JPEG AVI whose
 * length follows the recorded time. It then adds the file to the card under the next KST name and
 * schedules its announcement. Starting needs the save-to property set to the camera.
 */
#include "movie_recorder.h"

#include "announcer.h"
#include "live_view_frames.h"
#include "media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrel_sdk {
namespace {

// Frames and frame period for the recorded time: 10 per second up to a cap, spread over the
// whole recording so that the movie lasts as long as the recording did.
std::pair<int, uint32_t> movieTiming(Clock::duration recorded) {
    // At factor 0 the recorded time is meaningless, so a fixed short movie at the nominal rate is
    // made.
    if (timeFactor() == 0)
        return {kMovieInstantFrames, static_cast<uint32_t>(1e6 / kMovieFramesPerSecond)};
    double seconds = std::chrono::duration<double>(recorded).count();
    // Example: 4.2 s gives 42 frames at 100000 µs. 25 s would give 250 frames, capped at 100, with
    // the period stretched to 250000 µs so the movie still lasts 25 s. A recording too short to
    // round to one frame is raised to one.
    int frames = std::clamp(static_cast<int>(std::lround(seconds * kMovieFramesPerSecond)), 1,
                            kMovieMaxFrames);
    double period = std::max(seconds * 1e6 / frames, 1e6 / kMovieFramesPerSecond);
    return {frames, static_cast<uint32_t>(period)};
}

SharedBytes recordMovie(Clock::duration recorded, const std::string& title, int lensPosition) {
    auto [frameCount, period] = movieTiming(recorded);
    std::vector<SharedBytes> frames;
    for (int index = 0; index < frameCount; ++index)
        frames.push_back(
            liveViewFrames().frame(kMovieWidth, kMovieHeight, index, LensView{lensPosition, {}}));
    return std::make_shared<const Bytes>(
        writeMjpegAvi(kMovieWidth, kMovieHeight, period, frames, title));
}

} // namespace

KcsError startMovie(Device& device) {
    // Starting again while recording keeps the first start time.
    if (device.movie.recording)
        return KCS_OK;
    if (device.properties.value(KCS_PROP_SAVE_TO) != KCS_SAVE_TO_CAMERA)
        return KCS_ERR_DEVICE_BUSY;
    device.movie = MovieState{true, Clock::now()};
    device.properties.setValue(KCS_PROP_MOVIE_RECORD, KCS_MOVIE_START);
    return KCS_OK;
}

KcsError stopMovie(Device& device) {
    device.properties.setValue(KCS_PROP_MOVIE_RECORD, KCS_MOVIE_STOP);
    // The property goes to stop first, whether or not a recording was running.
    if (!device.movie.recording)
        return KCS_OK;
    device.movie.recording = false;
    char name[32];
    // The number is bumped before use and wraps at 10000, so names run KST_0001 to KST_9999 and
    // then KST_0000.
    std::snprintf(name, sizeof name, "KST_%04d.AVI", ++device.fileNumber % 10000);
    CardItem movie{0, device.takeFileName(name),
                   recordMovie(Clock::now() - device.movie.startedAt, device.model + " " + name,
                               device.focus.lensPosition()),
                   kFormatMovie};
    uint64_t serial = device.card.add(std::move(movie));
    // The delay passed here is zero at time factor 0.
    announceItem(device.index, serial, device.capture.announceEvent,
                 scaledDelay(kMovieFinishMilliseconds));
    return KCS_OK;
}

} // namespace kestrel_sdk
