/*
 * Shared first steps of the C entry points. beginCall logs each call and applies injected faults
 * before the initialization check. cameraDevice and sessionDevice turn a camera handle into its
 * Device in sdk().devices, and sessionDevice also requires an open session.
 */
#include "api_support.h"

#include "handle_registry.h"
#include "sdk_state.h"

namespace kestrel_sdk {

KcsError beginCall(const char* function, const std::vector<CallArg>& args,
                   const std::string& text) {
    KcsError injected = calls().record(function, args, text);
    if (injected != KCS_OK)
        return injected;
    return sdk().initialized ? KCS_OK : KCS_ERR_NOT_INITIALIZED;
}

KcsError cameraDevice(KcsRef camera, Device*& device) {
    std::shared_ptr<CameraObject> object = registry().find<CameraObject>(camera);
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    device = &sdk().devices[object->device];
    return KCS_OK;
}

KcsError sessionDevice(KcsRef camera, Device*& device) {
    KcsError result = cameraDevice(camera, device);
    // device is already set when KCS_ERR_NO_SESSION is returned.
    if (result == KCS_OK && !device->sessionOpen)
        return KCS_ERR_NO_SESSION;
    return result;
}

} // namespace kestrel_sdk
