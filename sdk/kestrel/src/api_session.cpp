// C entry points: SDK start and end, cameras, session, events, commands, capacity, release.
#include "api_support.h"
#include "body_shutter.h"
#include "capture.h"
#include "delivery_scheduler.h"
#include "handle_registry.h"
#include "kcsdk.h"
#include "lens_controls.h"
#include "sdk_state.h"

#include <cstdio>
#include <cstring>

using namespace kestrel_sdk;

namespace {

// Camera handles are shared: asking for the same camera again adds a reference.
KcsRef cameraHandle(int deviceIndex) {
    // Keeps the handle id last handed out for each camera; 0 means none yet.
    static long long handleIds[kMaxCameras] = {};
    KcsRef existing = HandleRegistry::refOf(handleIds[deviceIndex]);
    // The registry check catches a handle released in full or cleared by KcsTerminateSDK, whose
    // stored id would otherwise be handed back dead; a live one just gains a reference.
    if (handleIds[deviceIndex] != 0 && registry().find<CameraObject>(existing) != nullptr) {
        registry().retain(existing);
        return existing;
    }
    KcsRef ref = registry().add(std::make_shared<CameraObject>(deviceIndex));
    handleIds[deviceIndex] = HandleRegistry::idOf(ref);
    return ref;
}

// Pressed with AF, the shutter button focuses as live-view AF does.
KcsError shutterButton(Device& device, int32_t parameter) {
    // The release and the no-AF presses answer KCS_OK without touching focus or taking a picture;
    // any other parameter, e.g. 2, is refused.
    switch (parameter) {
    case KCS_SHUTTER_HALFWAY:
    case KCS_SHUTTER_COMPLETELY:
        device.focus.startAutofocus(device.liveView.coordinates);
        return KCS_OK;
    case KCS_SHUTTER_OFF:
    case KCS_SHUTTER_HALFWAY_NO_AF:
    case KCS_SHUTTER_COMPLETELY_NO_AF:
        return KCS_OK;
    default:
        return KCS_ERR_INVALID_PARAMETER;
    }
}

// 1 starts autofocus, 0 is accepted and does nothing, and any other value, such as -1, answers
// KCS_ERR_INVALID_PARAMETER.
KcsError liveViewAutofocus(Device& device, int32_t parameter) {
    if (parameter == 1)
        device.focus.startAutofocus(device.liveView.coordinates);
    else if (parameter != 0)
        return KCS_ERR_INVALID_PARAMETER;
    return KCS_OK;
}

} // namespace

extern "C" {

KcsError KcsInitializeSDK(void) {
    // An injected fault returns before the count and the initialised flag change; calling it again
    // while initialised only raises the count.
    KcsError injected = calls().record("KcsInitializeSDK", {});
    if (injected != KCS_OK)
        return injected;
    SdkState& state = sdk();
    ++state.initializeCount;
    state.initialized = true;
    return KCS_OK;
}

KcsError KcsTerminateSDK(void) {
    KcsError injected = calls().record("KcsTerminateSDK", {});
    if (injected != KCS_OK)
        return injected;
    SdkState& state = sdk();
    // Counted before the check, so a second terminate still counts and answers
    // KCS_ERR_NOT_INITIALIZED.
    ++state.terminateCount;
    if (!state.initialized)
        return KCS_ERR_NOT_INITIALIZED;
    state.initialized = false;
    // Scheduled deliveries are cancelled and links closed first; clearing the registry then
    // invalidates every handle the program still holds, shared camera handles included.
    scheduler().cancelAll();
    for (Device& device : state.devices)
        device.closeLink();
    registry().clear();
    return KCS_OK;
}

KcsError KcsGetCameraList(KcsRef* cameraList) {
    if (KcsError result = beginCall("KcsGetCameraList", {}))
        return result;
    if (cameraList == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    *cameraList = registry().add(std::make_shared<CameraListObject>(sdk().connectedCameras));
    return KCS_OK;
}

KcsError KcsGetChildCount(KcsRef ref, uint32_t* count) {
    if (KcsError result = beginCall("KcsGetChildCount", {handleArg(ref)}))
        return result;
    std::shared_ptr<CameraListObject> list = registry().find<CameraListObject>(ref);
    if (list == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    if (count == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    *count = static_cast<uint32_t>(list->count);
    return KCS_OK;
}

KcsError KcsGetChildAtIndex(KcsRef ref, int32_t index, KcsRef* child) {
    if (KcsError result = beginCall("KcsGetChildAtIndex", {handleArg(ref), valueArg(index)}))
        return result;
    std::shared_ptr<CameraListObject> list = registry().find<CameraListObject>(ref);
    if (list == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    // Valid indexes run from 0 to count minus one: with two cameras, index 2 is refused.
    if (child == nullptr || index < 0 || index >= list->count)
        return KCS_ERR_INVALID_PARAMETER;
    *child = cameraHandle(index);
    return KCS_OK;
}

KcsError KcsGetDeviceInfo(KcsRef camera, DeviceInfo* info) {
    if (KcsError result = beginCall("KcsGetDeviceInfo", {handleArg(camera)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = cameraDevice(camera, device))
        return result;
    if (info == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    // Zeroed first so reserved and unused bytes are 0. The port name numbers cameras from 1, e.g.
    // usb:kestrel-1 for index 0, and snprintf cuts the model to 255 characters.
    std::memset(info, 0, sizeof *info);
    std::snprintf(info->portName, sizeof info->portName, "usb:kestrel-%d", device->index + 1);
    std::snprintf(info->description, sizeof info->description, "%s", device->model.c_str());
    info->subtype = 1;
    return KCS_OK;
}

KcsError KcsOpenSession(KcsRef camera) {
    if (KcsError result = beginCall("KcsOpenSession", {handleArg(camera)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = cameraDevice(camera, device))
        return result;
    // Marks the session that the session-checked calls need and calls startBodyShots; opening
    // again does both again.
    device->sessionOpen = true;
    startBodyShots(device->index);
    return KCS_OK;
}

KcsError KcsSetObjectEventHandler(KcsRef camera, uint32_t event, KcsObjectEventHandler handler,
                                  void* context) {
    if (KcsError result =
            beginCall("KcsSetObjectEventHandler", {handleArg(camera), valueArg(event)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = cameraDevice(camera, device))
        return result;
    // A null handler clears the registration whatever event is given; each camera keeps one
    // registration, so a new one replaces the old.
    if (handler == nullptr)
        device->handler.reset();
    else
        device->handler = EventHandlerRegistration{handler, event, context};
    return KCS_OK;
}

KcsError KcsSendCommand(KcsRef camera, uint32_t command, int32_t parameter) {
    if (KcsError result = beginCall("KcsSendCommand",
                                    {handleArg(camera), valueArg(command), valueArg(parameter)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = sessionDevice(camera, device))
        return result;
    // Every command needs an open session; an unknown command answers KCS_ERR_NOT_SUPPORTED.
    switch (command) {
    case KCS_CMD_TAKE_PICTURE:
        return takePicture(*device);
    case KCS_CMD_SHUTTER_BUTTON:
        return shutterButton(*device, parameter);
    case KCS_CMD_LIVE_VIEW_AF:
        return liveViewAutofocus(*device, parameter);
    case KCS_CMD_DRIVE_FOCUS:
        return driveFocus(*device, parameter);
    default:
        return KCS_ERR_NOT_SUPPORTED;
    }
}

KcsError KcsSetCapacity(KcsRef camera, Capacity capacity) {
    if (KcsError result = beginCall("KcsSetCapacity",
                                    {handleArg(camera), valueArg(capacity.freeClusters),
                                     valueArg(capacity.bytesPerSector), valueArg(capacity.reset)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = sessionDevice(camera, device))
        return result;
    // Zero free clusters is accepted, but a sector size of 0 is not; reset is stored unchecked.
    if (capacity.bytesPerSector <= 0 || capacity.freeClusters < 0)
        return KCS_ERR_INVALID_PARAMETER;
    device->capacity = capacity;
    return KCS_OK;
}

KcsError KcsRelease(KcsRef ref) {
    if (KcsError result = beginCall("KcsRelease", {handleArg(ref)}))
        return result;
    // Drops one reference; a handle the registry does not hold answers KCS_ERR_INVALID_HANDLE.
    return registry().release(ref) ? KCS_OK : KCS_ERR_INVALID_HANDLE;
}

} // extern "C"
