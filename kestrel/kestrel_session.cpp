// KestrelCamera construction and destruction: SDK start, the first camera, its session and
// the preparation for shooting to the PC.
#include "kestrel_camera.h"

#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"

KestrelCamera::KestrelCamera() {
    lastResult = KcsInitializeSDK();
    platform::stdPrintf("Getting camera list...");
    platform::debugOutput("Kestrel constructor called\n");

    lastResult = KcsGetCameraList(&cameraList);
    if (lastResult != KCS_OK) {
        platform::stdPrintf("can't get camera list...");
        KcsTerminateSDK();
        cameraName[0] = '\0';
        kestrelCount = 0;
        return;
    }

    lastResult = KcsGetChildCount(cameraList, &cameraListCount);
    if (lastResult != KCS_OK)
        cameraListCount = 0; // a count that cannot be read is taken as no camera
    if (cameraListCount == 0) {
        platform::debugOutput("no Kestrel cameras...\n");
        cameraName[0] = '\0';
        kestrelCount = 0;
        return;
    }

    platform::stdPrintf("camera count is %ld\n", static_cast<long>(cameraListCount));
    kestrelCount = 1;

    lastResult = KcsGetChildAtIndex(cameraList, 0, &camera);
    lastResult = KcsGetDeviceInfo(camera, &deviceInfo);
    deviceInfo.description[sizeof deviceInfo.description - 1] = '\0';
    copyText(cameraName, deviceInfo.description);

    lastResult = KcsOpenSession(camera);
    lastResult = KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_HALFWAY_NO_AF);
    if (lastResult != KCS_OK)
        platform::stdPutLine("Failed to halfway err");
    lastResult = KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_OFF);
    if (lastResult != KCS_OK)
        platform::stdPutLine("Failed to off err");

    prepareCapture();
    readOutputDevice();
}

void KestrelCamera::prepareCapture() {
    lastResult = KcsSetObjectEventHandler(camera, KCS_EVENT_ALL_OBJECT, handleObjectEvent, this);
    if (lastResult != KCS_OK)
        platform::stdPutLine("can't hookup handle routine");
    lastResult = setSaveTo(KCS_SAVE_TO_HOST);
    if (lastResult != KCS_OK)
        platform::stdPutLine("can't setup saveto target to host");
    lastResult = giveHostCapacity();
    if (lastResult != KCS_OK)
        platform::stdPutLine("can't setup host capacity");
}

void KestrelCamera::readOutputDevice() {
    lastResult = KcsGetPropertyData(camera, KCS_PROP_LIVE_VIEW_OUTPUT, 0, sizeof savedOutputDevice,
                                    &savedOutputDevice);
}

KcsError KestrelCamera::setSaveTo(int32_t target) {
    return KcsSetPropertyData(camera, KCS_PROP_SAVE_TO, 0, sizeof target, &target);
}

KcsError KestrelCamera::giveHostCapacity() {
    const Capacity room{0x7FFFFFFF, 0x1000, 1};
    return KcsSetCapacity(camera, room);
}

KestrelCamera::~KestrelCamera() {
    KcsTerminateSDK();
    // Termination frees every SDK handle, and with them the memory behind these values.
    imageStreamRef = nullptr;
    imageBuffer = nullptr;
    imageBufferSize = 0;
    liveViewStreamRef = nullptr;
}

char* KestrelCamera::getQualityNames() {
    return qualityNames[0];
}
char* KestrelCamera::getIsoNames() {
    return isoNames[0];
}
char* KestrelCamera::getCameraName() {
    return cameraName;
}
