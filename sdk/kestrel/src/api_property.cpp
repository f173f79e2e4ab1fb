// C entry points: property sizes, values, writes and allowed values, on cameras and frames.
#include "api_support.h"
#include "camera_properties.h"
#include "handle_registry.h"
#include "kcsdk.h"

#include <cstring>

using namespace kestrel_sdk;

namespace {

// Frames answer their own properties; cameras need an open session.
template <class FrameAccess, class CameraAccess>
KcsError onFrameOrCamera(KcsRef ref, FrameAccess frameAccess, CameraAccess cameraAccess) {
    // A frame handle is tried first; any other handle must resolve to a camera with an open
    // session, so frames never need a session.
    if (std::shared_ptr<LiveViewFrameObject> frame = registry().find<LiveViewFrameObject>(ref))
        return frameAccess(*frame);
    Device* device = nullptr;
    if (KcsError result = sessionDevice(ref, device))
        return result;
    return cameraAccess(*device);
}

} // namespace

extern "C" {

// A failure from the frame or camera is returned before size is checked; size must not be null,
// while dataType may be null and is then left out.
KcsError KcsGetPropertySize(KcsRef ref, uint32_t property, int32_t parameter, uint32_t* dataType,
                            uint32_t* size) {
    if (KcsError result = beginCall("KcsGetPropertySize",
                                    {handleArg(ref), valueArg(property), valueArg(parameter)}))
        return result;
    uint32_t type = 0;
    uint32_t bytes = 0;
    KcsError result = onFrameOrCamera(
        ref, [&](const LiveViewFrameObject&) { return framePropertySize(property, type, bytes); },
        [&](const Device& device) { return cameraPropertySize(device, property, type, bytes); });
    if (result != KCS_OK)
        return result;
    if (size == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    *size = bytes;
    if (dataType != nullptr)
        *dataType = type;
    return KCS_OK;
}

// The caller's size and buffer pass straight to readFrameProperty or readCameraProperty, which do
// all checks on them.
KcsError KcsGetPropertyData(KcsRef ref, uint32_t property, int32_t parameter, uint32_t size,
                            void* data) {
    if (KcsError result = beginCall("KcsGetPropertyData", {handleArg(ref), valueArg(property),
                                                           valueArg(parameter), valueArg(size)}))
        return result;
    return onFrameOrCamera(
        ref,
        [&](const LiveViewFrameObject& frame) {
            return readFrameProperty(frame, property, size, data);
        },
        [&](const Device& device) { return readCameraProperty(device, property, size, data); });
}

// When at least four bytes are given, the first int32 of the value joins the logged arguments, so
// the call log shows, for example, an exposure compensation of -3 as the last argument. Writes to
// frames answer KCS_ERR_NOT_SUPPORTED.
KcsError KcsSetPropertyData(KcsRef ref, uint32_t property, int32_t parameter, uint32_t size,
                            const void* data) {
    std::vector<CallArg> args = {handleArg(ref), valueArg(property), valueArg(parameter),
                                 valueArg(size)};
    if (data != nullptr && size >= sizeof(int32_t)) {
        int32_t value = 0;
        // Copied byte by byte because data may not be aligned for an int32 read.
        std::memcpy(&value, data, sizeof value);
        args.push_back(valueArg(value));
    }
    if (KcsError result = beginCall("KcsSetPropertyData", args))
        return result;
    return onFrameOrCamera(
        ref, [](const LiveViewFrameObject&) { return KCS_ERR_NOT_SUPPORTED; },
        [&](Device& device) { return writeCameraProperty(device, property, size, data); });
}

// Has no frame branch, so every handle goes through sessionDevice, and desc is checked only after
// the session.
KcsError KcsGetPropertyDesc(KcsRef ref, uint32_t property, PropertyDesc* desc) {
    if (KcsError result = beginCall("KcsGetPropertyDesc", {handleArg(ref), valueArg(property)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = sessionDevice(ref, device))
        return result;
    if (desc == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    return describeCameraProperty(*device, property, *desc);
}

} // extern "C"
