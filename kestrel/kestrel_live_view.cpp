// KestrelCamera live view, movie recording, autofocus and battery level.
#include "kestrel_camera.h"

#include "focus_frame.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

namespace {

// Up to 10 tries, each followed by a 250 ms sleep while the camera is not ready: a camera that
// never gets ready holds the UI thread for about 2.5 s.
constexpr int kFrameAttempts = 10;
constexpr int kNotReadySleepMs = 250;
constexpr int kOutputSettleMs = 300;
constexpr int kAutoFocusMs = 500;

} // namespace

// Read-modify-write, so output bits outside set and clear stay as the camera has them; when the
// read fails, nothing is written.
void KestrelCamera::changeOutputDevice(uint32_t set, uint32_t clear) {
    uint32_t device = 0;
    if (KcsGetPropertyData(camera, KCS_PROP_LIVE_VIEW_OUTPUT, 0, sizeof device, &device) != KCS_OK)
        return;
    // Clear wins over set when both name the same bit.
    device = (device | set) & ~clear;
    KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_OUTPUT, 0, sizeof device, &device);
}

void KestrelCamera::restoreOutputDevice() {
    // Drops the PC bit, lets the output settle for 300 ms, then writes savedOutputDevice back
    // whole.
    changeOutputDevice(0, KCS_OUTPUT_PC);
    platform::sleepMs(kOutputSettleMs);
    KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_OUTPUT, 0, sizeof savedOutputDevice,
                       &savedOutputDevice);
}

void KestrelCamera::liveViewOn() {
    changeOutputDevice(KCS_OUTPUT_PC, 0);
}

void KestrelCamera::liveViewOff() {
    restoreOutputDevice();
}

void KestrelCamera::getLiveViewImage() {
    KcsRef stream = nullptr;
    KcsRef frame = nullptr;
    // Starts as not ready, so a failed stream or frame setup counts as no frame below.
    KcsError download = KCS_ERR_NOT_READY;
    if (KcsCreateMemoryStream(0, &stream) == KCS_OK &&
        KcsCreateLiveViewImageRef(stream, &frame) == KCS_OK) {
        for (int attempt = 0; attempt < kFrameAttempts; ++attempt) {
            download = KcsDownloadLiveViewImage(camera, frame);
            if (download != KCS_ERR_NOT_READY)
                break;
            platform::sleepMs(kNotReadySleepMs);
        }
    }
    // Cleared for each frame; takeAfFrame sets it again only when a point is in focus.
    afInFocus = 0;

    // The coordinates in force act as defaults, so a failed read keeps the previous ones.
    KcsCoordinateSystem coordinates{liveViewCoordWidth, liveViewCoordHeight};
    if (frame != nullptr && KcsGetPropertyData(frame, KCS_PROP_LIVE_VIEW_COORDINATES, 0,
                                               sizeof coordinates, &coordinates) == KCS_OK) {
        liveViewCoordWidth = coordinates.width;
        liveViewCoordHeight = coordinates.height;
    }
    FocusInfo focus;
    if (KcsGetPropertyData(camera, KCS_PROP_FOCUS_INFO, 0, sizeof focus, &focus) == KCS_OK)
        takeAfFrame(focus);

    // Reset for each frame, so a failed download leaves all three empty.
    liveViewFrame = nullptr;
    liveViewFrameLength = 0;
    liveViewStreamRef = nullptr;
    if (download == KCS_OK) {
        void* address = nullptr;
        if (KcsGetPointer(stream, &address) != KCS_OK)
            platform::debugOutput("error occured in KcsGetPointer");
        uint64_t length = 0;
        if (KcsGetLength(stream, &length) != KCS_OK) {
            platform::debugOutput("error occured in KcsGetLength");
            length = 0;
        } else {
            platform::stdPrintf("size %04llx", static_cast<unsigned long long>(length));
        }
        liveViewFrame = static_cast<unsigned char*>(address);
        // A null address forces the length to 0, so the window never sees a length without bytes.
        liveViewFrameLength = address != nullptr ? static_cast<uint32_t>(length) : 0;
        // The stream outlives this call: liveViewStreamRef holds it, and its bytes back
        // liveViewFrame.
        liveViewStreamRef = stream;
    } else if (stream != nullptr) {
        KcsRelease(stream); // no frame: nothing for the window to show or release
    }
    // Only the frame reference goes; the stream stays with liveViewStreamRef on success.
    if (frame != nullptr)
        KcsRelease(frame);
}

void KestrelCamera::startMovie() {
    // Movies are recorded to the card; the file that follows is downloaded into the shot started
    // here.
    lastResult = setSaveTo(KCS_SAVE_TO_CAMERA);
    if (lastResult != KCS_OK)
        platform::debugOutput("can't setup saveto target to KestrelCamera\n");
    deleteAfterDownload = 1;
    startShot();
    // Without live view running, the camera-screen output bit is set for the recording.
    if (liveViewRunning == 0)
        changeOutputDevice(KCS_OUTPUT_CAMERA_SCREEN, 0);
    fileto = 1;
    imagesPerShot = 1;
    downloadComplete = 0;
    downloadFailed = 0;
    // One expected file, the movie: with fileto set it goes to a file, and deleteAfterDownload
    // removes the card's copy unless the session keeps it.
    filesRemaining = 1;
    const int32_t start = KCS_MOVIE_START;
    lastResult = KcsSetPropertyData(camera, KCS_PROP_MOVIE_RECORD, 0, sizeof start, &start);
    if (lastResult != KCS_OK)
        platform::debugOutput("can't start movie\n");
}

void KestrelCamera::stopMovie() {
    const int32_t stop = KCS_MOVIE_STOP;
    lastResult = KcsSetPropertyData(camera, KCS_PROP_MOVIE_RECORD, 0, sizeof stop, &stop);
    // While live view runs, the output stays as it is; otherwise it goes back to
    // savedOutputDevice.
    if (liveViewRunning == 1)
        return;
    restoreOutputDevice();
}

void KestrelCamera::autoFocus() {
    // AF on, a 500 ms sleep, then AF off: the UI thread blocks for that half second whether or not
    // either command succeeds.
    if (KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1) != KCS_OK)
        platform::debugOutput("auto focus on failed\n");
    platform::sleepMs(kAutoFocusMs);
    if (KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 0) != KCS_OK)
        platform::debugOutput("auto focus off failed\n");
}

int32_t KestrelCamera::batteryLevel() {
    int32_t level = 0;
    if (KcsGetPropertyData(camera, KCS_PROP_BATTERY_LEVEL, 0, sizeof level, &level) != KCS_OK)
        return 0; // unknown level: an empty bar rather than garbage or a false "AC"
    return level;
}
