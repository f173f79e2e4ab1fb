#include "live_view.h"

#include "live_view_frames.h"
#include "stream.h"

#include <algorithm>

namespace kestrel_sdk {

KcsError downloadLiveViewFrame(Device& device, LiveViewFrameObject& frame) {
    LiveViewState& live = device.liveView;
    if (live.notReadyFrames > 0) {
        --live.notReadyFrames;
        return KCS_ERR_NOT_READY;
    }
    if ((device.properties.value(KCS_PROP_LIVE_VIEW_OUTPUT) & KCS_OUTPUT_PC) == 0)
        return KCS_ERR_NOT_READY;
    Clock::time_point now = Clock::now();
    if (now < live.nextFrameDue)
        return KCS_ERR_NOT_READY;
    if (live.framesPerSecond > 0)
        live.nextFrameDue = now + scaledDelay(1000.0 / live.framesPerSecond);
    int position = live.nextPosition;
    live.nextPosition = (position + 1) % LiveViewFrames::kLoopLength;
    SharedBytes bytes = liveViewFrames().frame(live.width, live.height, position);
    size_t length = bytes->size();
    if (live.truncatedFrames > 0) {
        --live.truncatedFrames;
        length = std::min(length, live.truncatedLength);
    }
    KcsError written = frame.stream->replace(bytes->data(), length);
    if (written != KCS_OK)
        return written;
    frame.coordinates = live.coordinates;
    device.focus.frameDelivered(position);
    return KCS_OK;
}

} // namespace kestrel_sdk
