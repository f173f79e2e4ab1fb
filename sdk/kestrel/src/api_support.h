// What every C entry point does first, and the handle checks the entry points share.
#pragma once

#include "call_recorder.h"
#include "device.h"

#include <string>
#include <vector>

namespace kestrel_sdk {

// Logs the call. Returns an injected fault's code, KCS_ERR_NOT_INITIALIZED when the SDK is not
// started, or KCS_OK when the call is to be carried out.
KcsError beginCall(const char* function, const std::vector<CallArg>& args,
                   const std::string& text = {});

// The device of a camera handle: KCS_ERR_INVALID_HANDLE for anything else.
KcsError cameraDevice(KcsRef camera, Device*& device);
// The same, and KCS_ERR_NO_SESSION unless a session is open with the camera.
KcsError sessionDevice(KcsRef camera, Device*& device);

} // namespace kestrel_sdk
