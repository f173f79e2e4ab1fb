// C entry points: live-view frame handles and frame downloads.
#include "api_support.h"
#include "handle_registry.h"
#include "kcsdk.h"
#include "lens_controls.h"
#include "live_view.h"
#include "sdk_state.h"
#include "stream.h"

using namespace kestrel_sdk;

extern "C" {

// Wraps the stream in a new frame handle that takes the first camera's coordinate system and
// current zoom region at creation. The stream is checked before the output pointer, so a bad
// stream answers KCS_ERR_INVALID_HANDLE even when frame is null.
KcsError KcsCreateLiveViewImageRef(KcsRef stream, KcsRef* frame) {
    if (KcsError result = beginCall("KcsCreateLiveViewImageRef", {handleArg(stream)}))
        return result;
    std::shared_ptr<Stream> target = registry().find<Stream>(stream);
    if (target == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    if (frame == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    const Device& device = sdk().devices[0];
    *frame = registry().add(std::make_shared<LiveViewFrameObject>(
        target, device.liveView.coordinates, liveViewZoomRect(device)));
    return KCS_OK;
}

// Checks, in order, the call, the camera's open session and then the frame handle, and returns the
// first failure before downloadLiveViewFrame runs.
KcsError KcsDownloadLiveViewImage(KcsRef camera, KcsRef frame) {
    if (KcsError result =
            beginCall("KcsDownloadLiveViewImage", {handleArg(camera), handleArg(frame)}))
        return result;
    Device* device = nullptr;
    if (KcsError result = sessionDevice(camera, device))
        return result;
    std::shared_ptr<LiveViewFrameObject> target = registry().find<LiveViewFrameObject>(frame);
    if (target == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    return downloadLiveViewFrame(*device, *target);
}

} // extern "C"
