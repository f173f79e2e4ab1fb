/*
 * Serves live-view downloads and reacts to changes of the live-view output property. Each download
 * first checks the test-set not-ready count, then the PC output bit, then the pace. It then writes
 * one frame of the shared loop into the handle's stream and fills in the handle's coordinates and
 * zoom rectangle. liveViewOutputChanged starts the pace when the PC bit goes on. When the bit goes
 * off, it stops the pace and resets the zoom.
 */
#include "live_view.h"

#include "lens_controls.h"
#include "live_view_frames.h"
#include "stream.h"

#include <algorithm>

namespace kestrel_sdk {
namespace {

bool pcOutput(int32_t device) {
    return (static_cast<uint32_t>(device) & KCS_OUTPUT_PC) != 0;
}

} // namespace

KcsError downloadLiveViewFrame(Device& device, LiveViewFrameObject& frame) {
    LiveViewState& live = device.liveView;
    // Test-set not-ready answers are used up first, one per call. These calls return before
    // takeFrame, so they never advance the frame count.
    if (live.notReadyFrames > 0) {
        --live.notReadyFrames;
        return KCS_ERR_NOT_READY;
    }
    if (!pcOutput(device.properties.value(KCS_PROP_LIVE_VIEW_OUTPUT)))
        return KCS_ERR_NOT_READY;
    std::optional<long long> number = live.pace.takeFrame(live.framesPerSecond);
    if (!number)
        return KCS_ERR_NOT_READY;
    // The frame number wraps onto the loop: for a loop of L frames, frame L+3 shows position 3.
    const int position = static_cast<int>(*number % LiveViewFrames::kLoopLength);
    SharedBytes bytes =
        liveViewFrames().frame(live.width, live.height, position, liveViewLens(device));
    size_t length = bytes->size();
    // Each truncated-frame count cuts one delivered frame to at most truncatedLength bytes; frames
    // already shorter stay whole.
    if (live.truncatedFrames > 0) {
        --live.truncatedFrames;
        length = std::min(length, live.truncatedLength);
    }
    KcsError written = frame.stream->replace(bytes->data(), length);
    if (written != KCS_OK)
        return written;
    frame.coordinates = live.coordinates;
    frame.zoomRect = liveViewZoomRect(device);
    // Focus hears of the position only after the stream write succeeded.
    device.focus.frameDelivered(position);
    return KCS_OK;
}

bool liveViewToPc(const Device& device) {
    return pcOutput(device.properties.value(KCS_PROP_LIVE_VIEW_OUTPUT));
}

void liveViewOutputChanged(Device& device, int32_t previous, int32_t now) {
    if (pcOutput(now) && !pcOutput(previous)) {
        device.liveView.pace.start();
    } else if (!pcOutput(now)) {
        device.liveView.pace.stop();
        device.liveView.zoom = KCS_ZOOM_1X;
    }
}

} // namespace kestrel_sdk
