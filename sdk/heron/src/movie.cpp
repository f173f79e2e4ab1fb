/*
 * Records movies and serves their data. switchMovieRecord notes the start time. At the stop, it
 * queues work that, after a scaled delay, builds the AVI with makeMovieItem, stores it and queues
 * the video-added event. The size query is answered at once. A data read is checked by
 * planMovieRead and then carried out by MovieRead::step, which waits out the transfer time before
 * it copies and reports progress.
 */
#include "movie.h"

#include "capability_commands.h"
#include "events.h"
#include "heron_look.h"
#include "module_state.h"
#include "procedures.h"
#include "sim_media/avi_writer.h"
#include "stored_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace heron_module {
namespace {

// Frames and frame period for the recorded time: 10 per second up to a cap, spread over the
// whole recording so that the movie lasts as long as the recording did.
std::pair<int, uint32_t> movieTiming(Clock::duration recorded) {
    // At factor 0 the measured time says nothing, so a fixed frame count is used with a 100,000 µs
    // period.
    if (timeFactor() == 0)
        return {kMovieInstantFrames, static_cast<uint32_t>(1e6 / kMovieFramesPerSecond)};
    // Divides out the time factor to get camera time. For example, 3 s measured at factor 0.5 is 6
    // camera seconds, giving 60 frames with a 100,000 µs period. At 20 camera seconds, 200 frames
    // are capped to 100 with a 200,000 µs period.
    double seconds = std::chrono::duration<double>(recorded).count() / timeFactor();
    int frames = std::clamp(static_cast<int>(std::lround(seconds * kMovieFramesPerSecond)), 1,
                            kMovieMaxFrames);
    double period = std::max(seconds * 1e6 / frames, 1e6 / kMovieFramesPerSecond);
    return {frames, static_cast<uint32_t>(period)};
}

StoredItem makeMovieItem(CameraState& camera, Clock::duration recorded) {
    auto [frameCount, period] = movieTiming(recorded);
    std::vector<sim_media::SharedBytes> frames;
    for (int index = 0; index < frameCount; ++index)
        frames.push_back(heronFrames().frame(kMovieWidth, kMovieHeight, index,
                                             sim_media::LensView{camera.lens.position, {}}));
    char name[32];
    // The shot number increases before it is used, and the name shows it modulo 10000.
    std::snprintf(name, sizeof name, "HRN_%04d.MOV", ++camera.shotNumber % 10000);
    StoredItem item;
    item.kinds = HMD_DATA_KIND_MOVIE;
    item.name = name;
    item.movie = std::make_shared<const MovieContent>(
        sim_media::writeMjpegAvi(kMovieWidth, kMovieHeight, period, frames,
                                 camera.model + " " + item.name),
        camera.movie.nextSize);
    return item;
}

void finishMovie(int camera, Clock::duration recorded) {
    CameraState& holder = state().cameras[camera];
    // With createsNoItem set, the recording ends without storing an item or sending an event.
    if (holder.movie.createsNoItem)
        return;
    uint32_t id = storeItem(camera, makeMovieItem(holder, recorded));
    queueEvent(sourcesOf(camera), HMD_EVENT_VIDEO_ADDED, id);
}

class MovieRead : public Operation {
  public:
    MovieRead(const Call& call, const MovieReadRecord& request)
        : call_(call), offset_(request.offset), size_(request.size), buffer_(request.buffer) {}
    std::optional<int32_t> step(Clock::time_point& retryAt) override;

  private:
    Call call_;
    uint32_t offset_;
    uint32_t size_;
    uint64_t buffer_;
    // Set on the first step and then kept, so every retry waits for the same deadline.
    std::optional<Clock::time_point> due_;
};

std::optional<int32_t> MovieRead::step(Clock::time_point& retryAt) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call_, target, entry))
        return result;
    std::shared_ptr<const MovieContent> movie = target.item->movie;
    if (movie == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    MovieState& state = target.camera->movie;
    MovieReadRecord* record = dataPointer<MovieReadRecord>(call_.data);
    // A zero-size read copies nothing and marks the movie download as abandoned.
    if (size_ == 0) {
        record->readLength = 0;
        state.abandoned = true;
        return HMD_OK;
    }
    // A read at or past the end has length 0, takes no transfer time and reports 0 bytes.
    uint64_t left = offset_ < movie->size() ? movie->size() - offset_ : 0;
    size_t length = static_cast<size_t>(std::min<uint64_t>(size_, left));
    if (!due_)
        due_ = Clock::now() + transferTime(length);
    if (Clock::now() < *due_) {
        retryAt = *due_;
        return std::nullopt;
    }
    size_t copied = movie->read(offset_, dataPointer<unsigned char>(buffer_), length);
    // A readLengthOverride of zero or more replaces the reported length; a negative value leaves
    // the true count.
    record->readLength = state.readLengthOverride >= 0
                             ? static_cast<uint32_t>(state.readLengthOverride)
                             : static_cast<uint32_t>(copied);
    ++state.reads;
    // Progress reports the end of this piece against the total size, with the total capped at
    // UINT32_MAX.
    reportProgress(target.object->handle, kCapability_MovieData,
                   static_cast<uint32_t>(offset_ + copied),
                   static_cast<uint32_t>(std::min<uint64_t>(movie->size(), UINT32_MAX)));
    return HMD_OK;
}

} // namespace

int32_t switchMovieRecord(int camera, uint32_t value, Phase phase) {
    if (value > 1)
        return HMD_ERR_INVALID_PARAMETER;
    MovieState& movie = state().cameras[camera].movie;
    if (value == 1) {
        // Starting needs live view, in both phases. A start while already recording keeps the
        // original start time.
        if (!state().cameras[camera].liveView.on)
            return HMD_ERR_BUSY;
        if (phase == Phase::Run && !movie.recording) {
            movie.recording = true;
            movie.startedAt = Clock::now();
        }
        return HMD_OK;
    }
    if (phase == Phase::Run && movie.recording) {
        movie.recording = false;
        // The recorded time is measured at the stop, not when the item is made after the finish
        // delay.
        Clock::duration recorded = Clock::now() - movie.startedAt;
        state().work.add(
            Clock::now() + scaledDelay(kMovieFinishMilliseconds),
            std::make_unique<CameraWork>([camera, recorded] { finishMovie(camera, recorded); }));
    }
    return HMD_OK;
}

int32_t getMovieSize(const Call& call, Target& target, Phase phase) {
    MovieReadRecord* record = dataPointer<MovieReadRecord>(call.data);
    // Only the size query request is accepted here.
    if (record->request != HMD_MOVIE_READ_SIZE_QUERY)
        return HMD_ERR_INVALID_PARAMETER;
    if (target.item->movie == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    if (phase == Phase::Run) {
        record->size =
            static_cast<uint32_t>(std::min<uint64_t>(target.item->movie->size(), UINT32_MAX));
        record->readLength = 0;
    }
    return HMD_OK;
}

Plan planMovieRead(const Call& call) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return Plan{result, nullptr};
    const MovieReadRecord* record = dataPointer<const MovieReadRecord>(call.data);
    // Only data requests are accepted. A nonzero size needs a buffer, while size 0 is accepted
    // without one and becomes the abandon read.
    if (record->request != HMD_MOVIE_READ_DATA || (record->size != 0 && record->buffer == 0))
        return Plan{HMD_ERR_INVALID_PARAMETER, nullptr};
    if (target.item->movie == nullptr)
        return Plan{HMD_ERR_NOT_SUPPORTED, nullptr};
    return Plan{HMD_OK, std::make_unique<MovieRead>(call, *record)};
}

} // namespace heron_module
