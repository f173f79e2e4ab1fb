// HeronCamera movies: recording on and off, and the copy of the recorded movie from the camera
// through a fixed 5 MiB buffer into a file of the session, hidden and partial until it takes
// its name when the copy ends, cancelled by Ctrl+C. The movie is deleted on the camera only
// once its copy is complete, and not at all when the session keeps the camera's copy.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "heron_state.h"
#include "object_tree.h"
#include "platform/debug_output.h"
#include "platform/interrupt_flag.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"
#include "wait_pacer.h"

#include <csignal>
#include <cstddef>
#include <vector>

namespace {

constexpr uint32_t kMovieReadCapacity = 5242880;
constexpr uint32_t kMovieDataId = HMD_DATA_KIND_MOVIE;

// Clears movieCancelled on every way out of a movie copy.
struct CancelFlagReset {
    ~CancelFlagReset() { movieCancelled.store(0); }
};

// The first data kind an item lists, in the order image, movie, thumbnail; 0 for none.
uint32_t firstDataKind(uint32_t kinds) {
    for (uint32_t kind : {HMD_DATA_KIND_IMAGE, HMD_DATA_KIND_MOVIE, HMD_DATA_KIND_THUMBNAIL})
        if (kinds & kind)
            return kind;
    return 0;
}

} // namespace

void HeronCamera::startMovie() {
    liveViewOn();
    itemsBeforeMovie.clear();
    if (RefObj* source = findSource())
        readIdList(source, kCapability_Children, itemsBeforeMovie);
    if (!readSwitch(kCapability_MovieRecord))
        return;
    RefObj* source = findSource();
    if (!checkCapOperation(source, kCapability_MovieRecord, HMD_OP_SET)) {
        platform::debugOutput("error in liveviewon\n");
        return;
    }
    if (capSetValue(source, kCapability_MovieRecord, 1))
        platform::debugOutput("Recoding movie started\n");
}

// Stops the recording; false when the camera's recording switch cannot be used at all.
bool HeronCamera::stopRecording() {
    if (!readSwitch(kCapability_MovieRecord))
        return false;
    RefObj* source = findSource();
    if (!checkCapOperation(source, kCapability_MovieRecord, HMD_OP_SET)) {
        platform::debugOutput("something bad happened\n");
        return true;
    }
    if (!capSetValue(source, kCapability_MovieRecord, 0))
        return false;
    platform::debugOutput("Movie Stopped!\n");
    return true;
}

// Stops the recording and copies the new movie to the PC. The window waits for transfered;
// transferFailed tells it that no movie arrived (the movie then stays on the camera).
void HeronCamera::stopMovie() {
    transfered = 0;
    transferFailed = 0;
    const MovieCopy copied = stopAndCopyMovie();
    if (copied == MovieCopy::Failed)
        transferFailed = 1;
    else
        transfered = 1;
}

HeronCamera::MovieCopy HeronCamera::stopAndCopyMovie() {
    if (!stopRecording())
        return MovieCopy::Failed;
    if (liveViewRunning == 0)
        liveViewOff();
    const CapInfo* children = getCapInfo(findSource(), kCapability_Children);
    if (children == nullptr) {
        platform::debugOutput("error in Get cap info\n");
        return MovieCopy::Failed;
    }
    if (children->type != HMD_CAP_TYPE_LIST || !(children->operations & HMD_OP_GET))
        return MovieCopy::Failed;
    itemsTaken.clear();
    const uint32_t itemId = waitForNewItem(itemsBeforeMovie, movieWaitLimitMs, sayStdout);
    if (itemId == 0)
        return MovieCopy::Failed;
    RefObj* item =
        openItem(itemId, sayStdout, "Item object is opened.", "Item object can't be opened.");
    uint32_t kinds = 0;
    if (!checkCapOperation(item, kCapability_DataKinds, HMD_OP_GET) ||
        !capGet(item, kCapability_DataKinds, HMD_DATA_UINT32_PTR, &kinds, sizeof kinds))
        return MovieCopy::Failed;
    if (firstDataKind(kinds) != HMD_DATA_KIND_MOVIE) {
        platform::debugOutput("inconsistent error in movie handling");
        return MovieCopy::Failed;
    }
    RefObj* movie = openDataObject(itemId, kMovieDataId, sayDebug, "Movie Object is opened.\n",
                                   "Movie Object can't be opened.\n");
    if (movie == nullptr)
        return MovieCopy::Failed;
    const MovieCopy copied = copyMovie(movie, kCapability_MovieData, originalName(itemId));
    if (copied == MovieCopy::Failed)
        platform::debugOutput("get video image failed");
    if (copied == MovieCopy::Complete && !fileNamer->session().keepOnCamera &&
        !capStartAndWait(findItem(itemId), kCapability_Remove))
        platform::debugPrintf("kCapability_Remove failed %ld\n", 0L);
    removeChild(findItem(itemId), kMovieDataId);
    removeChild(findSource(), itemId);
    return copied;
}

int HeronCamera::downloadMovie(RefObj* movie, uint32_t capability) {
    return copyMovie(movie, capability, {}) != MovieCopy::Failed ? 1 : 0;
}

// Asks the movie's size, then reads it chunk by chunk into the file until it is whole or the
// user cancels. A copy that fails leaves no file; a cancelled one keeps what it copied under
// the file's name. A movie is a shot of its own.
HeronCamera::MovieCopy HeronCamera::copyMovie(RefObj* movie, uint32_t capability,
                                              const std::string& original) {
    const platform::SignalGuard interrupt(SIGINT, consoleCtrlHandler);
    const CancelFlagReset resetCancel;
    const uint64_t serial = movie->serial;
    MovieReadRecord record{};
    if (!capGet(movie, capability, HMD_DATA_MOVIE_READ_PTR, &record, sizeof record))
        return MovieCopy::Failed;
    const uint32_t total = record.size;
    if (total == 0)
        return MovieCopy::Failed;
    record = MovieReadRecord{HMD_MOVIE_READ_DATA, 0, 0, kMovieReadCapacity, 0};
    std::vector<unsigned char> buffer(kMovieReadCapacity);
    naming::Shot movieShot(*fileNamer, cameraName);
    const std::unique_ptr<naming::SessionFile> created =
        movieShot.createFile({original, ".mov", "MovieData"});
    if (!created) {
        platform::debugOutput("file open error.\n");
        return MovieCopy::Failed;
    }
    naming::SessionFile& file = *created;
    platform::debugOutput("Please press the Ctrl+C to cancel.\n");
    WaitPacer copying;
    while (record.offset < total && movieCancelled.load() == 0) {
        copying.dispatch();
        if (!capGetArray(liveNode(serial), capability, HMD_DATA_MOVIE_READ_PTR, record,
                         offsetof(MovieReadRecord, buffer), buffer))
            return MovieCopy::Failed;
        if (record.readLength == 0 || record.readLength > kMovieReadCapacity ||
            record.readLength > total - record.offset) {
            platform::debugPrintf("movie read of %lu bytes refused\n",
                                  static_cast<unsigned long>(record.readLength));
            return MovieCopy::Failed;
        }
        if (!file.write(buffer.data(), record.readLength))
            return MovieCopy::Failed;
        record.offset += record.readLength;
    }
    const bool cancelled = record.offset < total;
    if (cancelled) {
        record.size = 0;
        capGetArray(liveNode(serial), capability, HMD_DATA_MOVIE_READ_PTR, record,
                    offsetof(MovieReadRecord, buffer), buffer);
    }
    if (!file.keep())
        return MovieCopy::Failed;
    if (cancelled)
        platform::debugOutput("Get Video image was canceled.\n");
    else
        platform::debugPrintf("%s was saved.\n", file.name().c_str());
    copyText(savedFileNames[0], file.name().c_str());
    return cancelled ? MovieCopy::Cancelled : MovieCopy::Complete;
}
