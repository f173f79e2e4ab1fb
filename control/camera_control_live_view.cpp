// Live view: on, off and one frame fetch, with the AF frame the camera reports.
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "state/lens_view.h"
#include "state/shared_state.h"

#include <cstdlib>

namespace control {

void CameraControl::liveViewOn() {
    const CameraUse use(lifetime_);
    if (!use)
        return;
    ::liveViewRunning = 1;
    theCamera->liveViewOn();
    if (use)
        emit liveViewSwitched(true);
}

// Switch-offs run between two frame fetches, so the frame is no longer used.
void CameraControl::liveViewOff() {
    const CameraUse use(lifetime_);
    if (!use)
        return;
    theCamera->liveViewOff();
    ::liveViewRunning = 0;
    releasePreviousFrame();
    emit liveViewSwitched(false);
}

LiveViewFrame CameraControl::fetchLiveViewFrame() {
    const CameraUse use(lifetime_);
    if (!use)
        return {};
    releasePreviousFrame();
    afInFocus = 0;
    theCamera->getLiveViewImage();
    const LiveViewFrame frame = currentFrame();
    if (frameSubscribers_ > 0 && !frame.empty())
        emit liveViewFrameFetched(
            QByteArray(reinterpret_cast<const char*>(frame.bytes), frame.length));
    return frame;
}

// Each frame holder is released once and then forgotten.
void CameraControl::releasePreviousFrame() {
    if (theCamera->heronActive && liveViewBlock != nullptr) {
        std::free(liveViewBlock);
        liveViewBlock = nullptr;
    }
    if (theCamera->kestrelActive && liveViewStreamRef != nullptr) {
        theCamera->releaseKcsRef(liveViewStreamRef);
        liveViewStreamRef = nullptr;
    }
}

// What the last fetch left: a fetch that delivered no frame has length 0.
LiveViewFrame CameraControl::currentFrame() const {
    LiveViewFrame frame;
    frame.length = theCamera->getLiveViewSize();
    frame.bytes = theCamera->getLiveViewBuffer();
    frame.make = theCamera->heronActive     ? Make::Heron
                 : theCamera->kestrelActive ? Make::Kestrel
                                            : Make::None;
    frame.inFocus = afInFocus != 0;
    frame.coordWidth = liveViewCoordWidth;
    frame.coordHeight = liveViewCoordHeight;
    frame.afLeft = afFrameLeft;
    frame.afRight = afFrameRight;
    frame.afTop = afFrameTop;
    frame.afBottom = afFrameBottom;
    frame.afWidth = afFrameWidth;
    frame.afHeight = afFrameHeight;
    frame.lens = liveViewLens;
    return frame;
}

} // namespace control
