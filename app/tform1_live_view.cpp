// Live view: the frame loop of the "Live View" button and the AF outline on each frame.
#include "camera/camera.h"
#include "image_decoding.h"
#include "image_view.h"
#include "live_view_outline.h"
#include "platform/message_loop.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "ui_tform1.h"
#include "window_globals.h"

#include <QTimer>
#include <cstdlib>
#include <functional>

namespace {

constexpr QRgb kLiveViewOffColour = 0xFF7FFF00;
constexpr QRgb kLiveViewOnColour = 0xFF778899;
constexpr int kLiveViewLeft = 5;

// Dispatches the window's events for intervalMs, or until keepWaiting turns false or the
// application quits.
void waitInEventLoop(int intervalMs, const std::function<bool()>& keepWaiting) {
    QTimer interval;
    interval.setSingleShot(true);
    interval.setTimerType(Qt::PreciseTimer);
    bool due = false;
    QObject::connect(&interval, &QTimer::timeout, [&due] { due = true; });
    interval.start(intervalMs);
    while (!due && keepWaiting() && platform::waitMessage()) {
    }
}

} // namespace

void TForm1::LiveViewClick() {
    const CameraUse use(cameraLifetime);
    if (!use)
        return;
    const double width = Form2->Image1()->width();
    const double height = Form2->Image1()->height();
    showBatteryBar(theCamera->batteryLevel());
    if (liveViewRunning) {
        switchLiveViewOff();
        return;
    }
    liveViewRunning = 1;
    Form2->show();
    Form2->move(kLiveViewLeft, pos().y());
    theCamera->liveViewOn();
    ui->LiveView->setColor(QColor::fromRgba(kLiveViewOnColour));
    const int centreX = static_cast<int>(width * 0.5);
    const int centreY = static_cast<int>(height * 0.5);
    while (liveViewRunning && use)
        liveViewCycle(use, centreX, centreY);
}

// Every switch-off: the camera's live view, the flag, the last frame, the window and the
// button colour. Switch-offs run between two cycles of the loop, so the frame is no longer used.
void TForm1::switchLiveViewOff() {
    theCamera->liveViewOff();
    liveViewRunning = 0;
    releasePreviousFrame();
    Form2->hide();
    ui->LiveView->setColor(QColor::fromRgba(kLiveViewOffColour));
}

// One frame: fetch, show with the AF outline, then let every pending event run (the
// handler that switches live view off among them). When the camera had no frame (it is still
// starting live view, say), the events run for about one frame period before the next try.
void TForm1::liveViewCycle(const CameraUse& use, int centreX, int centreY) {
    releasePreviousFrame();
    afInFocus = 0;
    theCamera->getLiveViewImage();
    if (showLiveViewFrame(centreX, centreY))
        platform::processPendingMessages();
    else
        waitInEventLoop(liveViewRetryMs, [&use] { return liveViewRunning && use; });
}

// Each frame holder is released once and then forgotten.
void TForm1::releasePreviousFrame() {
    if (theCamera->heronActive && liveViewBlock != nullptr) {
        std::free(liveViewBlock);
        liveViewBlock = nullptr;
    }
    if (theCamera->kestrelActive && liveViewStreamRef != nullptr) {
        theCamera->releaseKcsRef(liveViewStreamRef);
        liveViewStreamRef = nullptr;
    }
}

// A fetch that delivered no frame (length 0) shows nothing: false. The frame is drawn on at
// the display's device pixels, so the AF outline is one pixel wide on screen.
bool TForm1::showLiveViewFrame(int centreX, int centreY) {
    const int32_t length = theCamera->getLiveViewSize();
    const unsigned char* bytes = theCamera->getLiveViewBuffer();
    if (length <= 0 || bytes == nullptr)
        return false;
    ImageView* view = Form2->Image1();
    const qreal pixelRatio = view->devicePixelRatioF();
    QImage frame = decodeLiveViewFrame(bytes, length, (QSizeF(view->size()) * pixelRatio).toSize());
    const QSizeF control = view->size();
    std::optional<QRectF> outline;
    if (theCamera->heronActive)
        outline =
            heronAfOutline(control, frame.size(), centreX, centreY, afFrameWidth, afFrameHeight);
    else if (theCamera->kestrelActive)
        outline = kestrelAfOutline(control, frame.size(),
                                   {liveViewCoordWidth, liveViewCoordHeight, afFrameLeft,
                                    afFrameRight, afFrameTop, afFrameBottom});
    if (outline)
        drawAfOutline(frame, *outline, afInFocus != 0);
    frame.setDevicePixelRatio(pixelRatio);
    view->setImage(frame);
    return true;
}
