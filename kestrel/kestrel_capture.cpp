// KestrelCamera captures: the take-picture command, the wait for its files and the object
// events that announce them; and shots that stay on the camera card.
#include "kestrel_camera.h"

#include "delivered_image.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Time of the last sign of life from the camera during a capture wait.
Clock::time_point lastCameraActivity;

void noteCameraActivity() {
    lastCameraActivity = Clock::now();
}

// The shot expects at least one file, whatever the quality change has said so far.
int32_t expectedFiles() {
    return std::max<int32_t>(imagesPerShot, 1);
}

} // namespace

// A new shot for the PC: onto the card as well when the session keeps the camera's copy.
void KestrelCamera::startShot() {
    captureShot.emplace(*fileNamer, cameraName);
}

int32_t KestrelCamera::pictureTarget() const {
    return fileNamer->session().keepOnCamera ? KCS_SAVE_TO_BOTH : KCS_SAVE_TO_HOST;
}

void KestrelCamera::takePicture() {
    fileto = 0;
    captureOk = 0;
    filesRemaining = expectedFiles();
    deleteAfterDownload = 0;
    releaseDeliveredImage();
    startShot();
    if (setSaveTo(pictureTarget()) != KCS_OK)
        platform::stdPutLine("can't setup saveto target to host");
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("can't setup host capacity \n");
    downloadComplete = 0;
    downloadFailed = 0;
    if (KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0) != KCS_OK) {
        platform::debugOutput("can't takepicture\n");
        filesRemaining = 0;
        return;
    }
    captureOk = waitForDownloads() ? 1 : 0;
}

void KestrelCamera::takePictureToFile() {
    captureOk = 0;
    filesRemaining = expectedFiles();
    releaseDeliveredImage();
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("set size of host error\n");
    deleteAfterDownload = 0;
    startShot();
    if (setSaveTo(pictureTarget()) != KCS_OK)
        platform::debugOutput("can't setup saveto target to host\n");
    fileto = 1;
    downloadComplete = 0;
    downloadFailed = 0;
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("set size of host error\n");
    shutterResult = KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0);
    if (shutterResult != KCS_OK) {
        filesRemaining = 0;
        return;
    }
    captureOk = waitForDownloads() ? 1 : 0;
}

// The next shot for the PC sets the save target back to the PC.
void KestrelCamera::takePictureToCard() {
    captureOk = 0;
    filesRemaining = 0;
    shutterResult = setSaveTo(KCS_SAVE_TO_CAMERA);
    if (shutterResult != KCS_OK) {
        platform::debugOutput("can't setup saveto target to camera\n");
        return;
    }
    shutterResult = KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0);
    captureOk = shutterResult == KCS_OK ? 1 : 0;
}

// A wait that gives up clears the capture's expectation: files that still arrive for it are
// credited to no capture.
bool KestrelCamera::waitForDownloads() {
    const auto limit = std::chrono::milliseconds(downloadTimeoutMs);
    platform::PeriodicWake wake(std::clamp(downloadTimeoutMs / 4, 10, 1000));
    noteCameraActivity();
    bool done = false;
    while (!done && platform::waitMessage()) {
        done = downloadComplete != 0;
        if (!done && downloadFailed)
            break;
        if (!done && Clock::now() - lastCameraActivity > limit) {
            platform::debugOutput("download wait timed out\n");
            break;
        }
    }
    if (!done)
        filesRemaining = 0;
    return done;
}

KcsError KestrelCamera::handleObjectEvent(uint32_t event, KcsRef item, void* context) {
    noteCameraActivity();
    platform::debugOutput("handle object event called\n");
    auto* driver = static_cast<KestrelCamera*>(context);
    bool kept = false;
    if (event == KCS_EVENT_ITEM_CREATED) {
        kept = driver->downloadImage(item);
    } else if (event == KCS_EVENT_ITEM_TRANSFER_REQUEST) {
        platform::debugOutput("diritem transfer raised\n");
        kept = driver->downloadImage(item);
    }
    if (item != nullptr && !kept)
        KcsRelease(item);
    noteCameraActivity();
    return 0;
}
