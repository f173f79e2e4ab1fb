/*
 * Presents a Heron driver and a Kestrel driver as one camera. The constructor picks which are
 * active from the two detected counts, and each operation and accessor then goes to one of them.
 * With both active, the Heron driver wins in every route except getCaptureResult, which checks
 * Kestrel first. When neither is active, actions do nothing and most queries return zero or null.
 * Names and option lists come from the active driver, and the camera name is copied into a buffer
 * the object owns.
 */
#include "camera.h"

#include "platform/debug_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"

Camera::Camera() {
    heronActive = false;
    kestrelActive = false;
    platform::debugOutput("Camera constructor called\n");
    // cameraCount is the sum of both detected counts, and only this total picks the branch below.
    cameraCount = kestrelCount + static_cast<int32_t>(heronCount);
    platform::debugPrintf("Kestrel:%d Heron:%d total:%d\n", kestrelCount,
                          static_cast<int>(heronCount), cameraCount);
    // A total of two turns both flags on, so the Heron driver then takes every forwarded call but
    // getCaptureResult. Any total other than one or two, including zero, leaves both flags off.
    if (cameraCount == 2) {
        heronActive = true;
        kestrelActive = true;
    } else if (cameraCount == 1) {
        // With a single camera, whichever count equals one decides the flag.
        if (heronCount == 1)
            heronActive = true;
        else if (kestrelCount == 1)
            kestrelActive = true;
    }
}

Camera::~Camera() = default;

// Both drivers receive the namer regardless of the active flags.
void Camera::useFileNamer(naming::FileNamer& namer) {
    KestrelCamera::useFileNamer(namer);
    HeronCamera::useFileNamer(namer);
}

// Falls to the Kestrel lists whenever heronActive is false, even if kestrelActive is false too;
// the ISO names and camera name below do the same.
char* Camera::getQualityNames() {
    return heronActive ? HeronCamera::getQualityNames() : KestrelCamera::getQualityNames();
}

char* Camera::getIsoNames() {
    return heronActive ? HeronCamera::getIsoNames() : KestrelCamera::getIsoNames();
}

// The returned pointer is nameBuffer itself, so each call overwrites the text an earlier caller
// still holds.
char* Camera::getCameraName() {
    const char* name = heronActive ? HeronCamera::getCameraName() : KestrelCamera::getCameraName();
    copyText(nameBuffer, name);
    return nameBuffer;
}

// Forwarding: the Heron driver when heronActive, else the Kestrel driver when kestrelActive.
#define CAMERA_FORWARD_VOID(op)                                                                    \
    void Camera::op() {                                                                            \
        if (heronActive)                                                                           \
            HeronCamera::op();                                                                     \
        else if (kestrelActive)                                                                    \
            KestrelCamera::op();                                                                   \
    }

// Same routing as CAMERA_FORWARD_VOID, with the position passed on unchanged.
#define CAMERA_FORWARD_POSITION(op)                                                                \
    void Camera::op(int32_t position) {                                                            \
        if (heronActive)                                                                           \
            HeronCamera::op(position);                                                             \
        else if (kestrelActive)                                                                    \
            KestrelCamera::op(position);                                                           \
    }

CAMERA_FORWARD_VOID(takePicture)
CAMERA_FORWARD_VOID(takePictureToFile)
CAMERA_FORWARD_VOID(takePictureToCard)
CAMERA_FORWARD_VOID(liveViewOn)
CAMERA_FORWARD_VOID(liveViewOff)
CAMERA_FORWARD_VOID(getLiveViewImage)
CAMERA_FORWARD_VOID(startMovie)
CAMERA_FORWARD_VOID(stopMovie)
CAMERA_FORWARD_VOID(autoFocus)
CAMERA_FORWARD_VOID(listIso)
CAMERA_FORWARD_VOID(listQuality)
CAMERA_FORWARD_POSITION(setIso)
CAMERA_FORWARD_POSITION(setQuality)
CAMERA_FORWARD_POSITION(setWhiteBalance)
CAMERA_FORWARD_VOID(listExposure)
CAMERA_FORWARD_POSITION(setExposure)

int32_t Camera::batteryLevel() {
    // With neither driver active the level reads 0.
    if (heronActive)
        return HeronCamera::batteryLevel();
    if (kestrelActive)
        return KestrelCamera::batteryLevel();
    return 0;
}

// Reads the named member of the active driver and casts it to the return type; with neither
// active, {} yields 0 or a null pointer.
#define CAMERA_ACCESSOR(name, type, member)                                                        \
    type Camera::name() {                                                                          \
        if (heronActive)                                                                           \
            return static_cast<type>(HeronCamera::member);                                         \
        if (kestrelActive)                                                                         \
            return static_cast<type>(KestrelCamera::member);                                       \
        return {};                                                                                 \
    }

CAMERA_ACCESSOR(getIsoCount, int32_t, isoCount)
CAMERA_ACCESSOR(getIsoIndex, int32_t, isoCurrent)
CAMERA_ACCESSOR(getQualityCount, int32_t, qualityCount)
CAMERA_ACCESSOR(getQualityIndex, int32_t, qualityCurrent)
CAMERA_ACCESSOR(getLiveViewBuffer, unsigned char*, liveViewFrame)
CAMERA_ACCESSOR(getLiveViewSize, int32_t, liveViewFrameLength)
CAMERA_ACCESSOR(getExposureCount, int32_t, exposureCount)
CAMERA_ACCESSOR(getExposureIndex, int32_t, exposureCurrent)

int32_t Camera::getExposureStep(int32_t position) {
    // The bound comes from getExposureCount, itself routed to the active driver. With 5 steps,
    // positions 0 to 4 index the table, while -1 or 5 give 0.
    if (position < 0 || position >= getExposureCount())
        return 0;
    if (heronActive)
        return HeronCamera::exposureSteps[position];
    if (kestrelActive)
        return KestrelCamera::exposureDesc.values[position];
    return 0;
}

// Busy only when the last stored shutter result equals that SDK's busy code.
bool Camera::getShutterBusy() {
    if (heronActive)
        return HeronCamera::shutterResult == HMD_ERR_BUSY;
    if (kestrelActive)
        return KestrelCamera::shutterResult == KCS_ERR_DEVICE_BUSY;
    return false;
}

// Kestrel is checked first here, so with both flags on this reports the Kestrel driver's
// captureOk.
int32_t Camera::getCaptureResult() {
    if (kestrelActive)
        return KestrelCamera::captureOk;
    if (heronActive)
        return HeronCamera::captureOk;
    return 0;
}

int32_t Camera::getTransferDone() {
    if (heronActive)
        return transfered;
    if (kestrelActive)
        return downloadComplete;
    return 0;
}

int32_t Camera::getTransferFailed() {
    if (heronActive)
        return transferFailed;
    if (kestrelActive)
        return downloadFailed;
    return 0;
}

// Returned without looking at the active flags.
unsigned char* Camera::getImageBuffer() {
    return imageBuffer;
}

int32_t Camera::getImageBufferSize() {
    return static_cast<int32_t>(imageBufferSize);
}

void Camera::releaseKcsRef(KcsRef ref) {
    KcsRelease(ref);
}
