// Live view: the frame loop of the "Live View" button; each frame shown in the live-view
// window with its aids and the AF outline.
#include "exception_display.h"
#include "image_view.h"
#include "platform/message_loop.h"
#include "tform1.h"
#include "tform2.h"
#include "ui_tform1.h"
#include "window_globals.h"

#include <QPointer>
#include <QTimer>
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
    const control::CameraUse use(control_->lifetime());
    if (!use)
        return;
    const QSizeF view = Form2->Image1()->size();
    control_->reportBattery();
    if (control_->liveViewRunning()) {
        control_->liveViewOff();
        return;
    }
    control_->liveViewOn();
    runLiveViewLoop(use, view);
}

// Live view asked for elsewhere: on as a click would switch it on, and the frame loop from a
// posted call, so that the request returns meanwhile. A loop that runs already is not doubled.
void TForm1::startLiveView() {
    runHandler([this] {
        const control::CameraUse use(control_->lifetime());
        if (!use || control_->liveViewRunning())
            return;
        const QSizeF view = Form2->Image1()->size();
        control_->reportBattery();
        control_->liveViewOn();
        platform::postMessage([window = QPointer<TForm1>(this), view] {
            if (window == nullptr || window->liveViewLoopRunning_)
                return;
            runHandler([&window, view] {
                const control::CameraUse use(window->control_->lifetime());
                window->runLiveViewLoop(use, view);
            });
        });
    });
}

void TForm1::stopLiveView() {
    runHandler([this] {
        if (control_->liveViewRunning())
            LiveViewClick();
    });
}

// One frame after another while live view is on, centred on the control of size view.
void TForm1::runLiveViewLoop(const control::CameraUse& use, QSizeF view) {
    const int centreX = static_cast<int>(view.width() * 0.5);
    const int centreY = static_cast<int>(view.height() * 0.5);
    const bool outerLoop = !liveViewLoopRunning_;
    liveViewLoopRunning_ = true;
    while (control_->liveViewRunning() && use)
        liveViewCycle(use, centreX, centreY);
    if (outerLoop)
        liveViewLoopRunning_ = false;
}

// Every switch-on and switch-off shows here: the live-view window and the button colour.
void TForm1::showLiveViewSwitched(bool on) {
    if (on) {
        Form2->show();
        Form2->move(kLiveViewLeft, pos().y());
    } else {
        Form2->hide();
    }
    ui->LiveView->setColor(QColor::fromRgba(on ? kLiveViewOnColour : kLiveViewOffColour));
}

// One frame: fetch, show with the AF outline, then let every pending event run (the
// handler that switches live view off among them). When the camera had no frame (it is still
// starting live view, say), the events run for about one frame period before the next try.
void TForm1::liveViewCycle(const control::CameraUse& use, int centreX, int centreY) {
    const control::LiveViewFrame frame = control_->fetchLiveViewFrame();
    if (showLiveViewFrame(frame, centreX, centreY))
        platform::processPendingMessages();
    else
        waitInEventLoop(liveViewRetryMs,
                        [this, &use] { return control_->liveViewRunning() && use; });
}

// A fetch that delivered no frame shows nothing: false. The frame is drawn on at the
// display's device pixels, so the AF outline is one pixel wide on screen; the live-view
// window's aids are drawn on it before the outline.
bool TForm1::showLiveViewFrame(const control::LiveViewFrame& frame, int centreX, int centreY) {
    if (frame.empty())
        return false;
    ImageView* view = Form2->Image1();
    view->setImage(Form2->liveViewRenderer().render(frame, view->size(), view->devicePixelRatioF(),
                                                    QPoint(centreX, centreY)));
    return true;
}
