// Closing the main window while a handler waits in a nested loop: the wait ends, the
// handler returns without touching the camera again, and the camera is destroyed once,
// after the handler has returned, with no camera call after the SDK is terminated.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace app_test;

namespace {

constexpr uint32_t kUnannouncedEvent = 0x0299;

// Closes Form1 from inside the next nested wait, noting whether the camera still lived.
struct CloseInsideWait {
    CloseInsideWait() {
        QTimer::singleShot(0, [this] {
            cameraDuringClose = theCamera != nullptr;
            Form1->close();
            cameraRightAfterClose = theCamera != nullptr;
        });
    }
    bool cameraDuringClose = false;
    bool cameraRightAfterClose = false;
};

// The SDK was terminated exactly once, and it received no call afterwards.
void verifyNothingAfterTerminate() {
    QCOMPARE(theCamera, nullptr);
    QCOMPARE(kestrel_sim::terminateCount(), 1);
    const std::vector<kestrel_sim::Call> log = kestrel_sim::callLog();
    QVERIFY(!log.empty());
    QCOMPARE(log.back().function, std::string("KcsTerminateSDK"));
}

} // namespace

class CloseTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void closeWhileIdleDestroysCameraAtOnce();
    void closeDuringCaptureWait();
    void closeDuringMovieTransferWait();
    void closeDuringLiveView();
};

void CloseTest::init() {
    resetProgramState();
}

void CloseTest::cleanup() {
    destroyWindows();
}

void CloseTest::closeWhileIdleDestroysCameraAtOnce() {
    createWindows();
    showMainWindow();
    Form1->close();
    verifyNothingAfterTerminate();
}

// The camera never announces the picture, so the capture waits until the close.
void CloseTest::closeDuringCaptureWait() {
    createWindows();
    showMainWindow();
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    const CloseInsideWait closing;
    click("ToBox");
    QVERIFY(closing.cameraDuringClose);
    QVERIFY(closing.cameraRightAfterClose);
    QCOMPARE(widget<QLabel>("Label1")->text(), QString());
    verifyNothingAfterTerminate();
}

void CloseTest::closeDuringMovieTransferWait() {
    createWindows();
    showMainWindow();
    click("Movie");
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    const CloseInsideWait closing;
    click("Movie");
    QVERIFY(closing.cameraDuringClose);
    QVERIFY(closing.cameraRightAfterClose);
    QCOMPARE(widget<QLabel>("Label2")->text(), QString());
    verifyNothingAfterTerminate();
}

void CloseTest::closeDuringLiveView() {
    createWindows();
    showMainWindow();
    QVERIFY(closeFromInsideLiveView());
    QCOMPARE(liveViewRunning, 0);
    QCOMPARE(liveViewStreamRef, nullptr);
    QCOMPARE(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT) & KCS_OUTPUT_PC, 0);
    verifyNothingAfterTerminate();
    QCOMPARE(kestrel_sim::liveHandles(), 0);
}

CAMERA_REMOTE_TEST_MAIN(CloseTest)
#include "close_test.moc"
