// Live view with the simulated Kestrel camera: switching on and off, the AF outline drawn
// on the shown frame, fetches that deliver no frame, the SDK handles over many fetches, the
// loop's own pace, and a movie stop that ends live view.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "colour_button.h"
#include "image_decoding.h"
#include "image_view.h"
#include "platform/sleep.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

using namespace app_test;

namespace {

constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kLightGrey = 0xFFD3D3D3;

FocusPoint focusPoint(QRect rect, uint32_t focusState) {
    FocusPoint point{};
    point.valid = 1;
    point.selected = 1;
    point.focusState = focusState;
    point.rect = {rect.x(), rect.y(), rect.width(), rect.height()};
    return point;
}

// The outline's colour at 80 % over what the frame had there.
bool outlinePixel(const QImage& shown, const QImage& frame, QPoint at, QRgb colour) {
    const QRgb under = frame.pixel(at);
    const QRgb seen = shown.pixel(at);
    const auto near = [](int actual, int stroke, int below) {
        return std::abs(actual - (stroke * 0.8 + below * 0.2)) <= 3;
    };
    return near(qRed(seen), qRed(colour), qRed(under)) &&
           near(qGreen(seen), qGreen(colour), qGreen(under)) &&
           near(qBlue(seen), qBlue(colour), qBlue(under));
}

struct Snapshot {
    QImage shown;
    QImage frame;
    QImage onScreen;
};

// The frame as shown, the frame as the camera delivered it, and what the live-view window
// paints, taken between two cycles.
Snapshot takeSnapshot() {
    Snapshot snapshot;
    snapshot.shown = Form2->Image1()->image();
    snapshot.frame = decodeLiveViewFrame(theCamera->getLiveViewBuffer(),
                                         theCamera->getLiveViewSize(), Form2->Image1()->size());
    snapshot.onScreen = Form2->Image1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return snapshot;
}

// Runs live view until the loop has fetched `fetches` frames, calling sample with the count
// after each cycle; ends live view after twenty seconds at the latest. False then.
bool runLiveView(int fetches, const std::function<void(int)>& sample) {
    const int first = kestrel_sim::callCount("KcsCreateLiveViewImageRef");
    QElapsedTimer running;
    running.start();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const int done = kestrel_sim::callCount("KcsCreateLiveViewImageRef") - first;
        sample(done);
        if ((done >= fetches || running.hasExpired(20000)) && liveViewRunning)
            click("LiveView");
    });
    watcher.start(0);
    click("LiveView");
    return kestrel_sim::callCount("KcsCreateLiveViewImageRef") - first >= fetches;
}

} // namespace

class LiveViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void twoClicks();
    void outline_data();
    void outline();
    void zeroCoordinateSystemDrawsNoOutline();
    void fetchWithoutFrameGoesOn_data();
    void fetchWithoutFrameGoesOn();
    void fetchesWithoutFrameArePaced();
    void frameThatDoesNotDecodeIsShown();
    void handlesStayFlatOverManyFetches_data();
    void handlesStayFlatOverManyFetches();
    void loopFetchesWithoutOtherEvents();
    void movieStopEndsLiveView();
};

void LiveViewTest::init() {
    resetProgramState();
}

void LiveViewTest::cleanup() {
    destroyWindows();
}

void LiveViewTest::twoClicks() {
    createWindows();
    showMainWindow();
    bool shownDuringLoop = false;
    QRgb colourDuringLoop = 0;
    InsideLiveView inside([&] {
        shownDuringLoop = Form2->isVisible();
        colourDuringLoop = widget<ColourButton>("LiveView")->color().rgba();
        click("LiveView");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QVERIFY(shownDuringLoop);
    QCOMPARE(Form2->pos().x(), 5);
    QCOMPARE(colourDuringLoop, 0xFF778899u);
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF7FFF00u);
    QCOMPARE(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT) & KCS_OUTPUT_PC, 0);
}

void LiveViewTest::outline_data() {
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("shownSize"); // decoded at the scale the 640 x 360 control needs
    QTest::addColumn<QSize>("coordinates");
    QTest::addColumn<uint>("focusState");
    QTest::addColumn<QRect>("pixels"); // left, top, right, bottom as drawn
    QTest::addColumn<uint>("colour");
    const QRect point(100, 50, 200, 100);
    QTest::newRow("camera coordinates as shown, in focus")
        << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << 1u
        << QRect(QPoint(100, 50), QPoint(300, 150)) << uint(kLime);
    QTest::newRow("focus state 0x10")
        << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << 0x10u
        << QRect(QPoint(100, 50), QPoint(300, 150)) << uint(kLime);
    QTest::newRow("coordinates twice the control")
        << QSize(640, 360) << QSize(640, 360) << QSize(1280, 720) << 1u
        << QRect(QPoint(50, 25), QPoint(150, 75)) << uint(kLime);
    QTest::newRow("frame twice the control, decoded at half size")
        << QSize(1280, 720) << QSize(640, 360) << QSize(640, 360) << 1u
        << QRect(QPoint(100, 50), QPoint(300, 150)) << uint(kLime);
    QTest::newRow("camera's 1024 x 576 frame, shown at the display's pixels")
        << QSize(1024, 576) << QSize(640, 360) << QSize(640, 360) << 1u
        << QRect(QPoint(100, 50), QPoint(300, 150)) << uint(kLime);
    QTest::newRow("no focus: earlier edges, light grey")
        << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << 2u
        << QRect(QPoint(100, 50), QPoint(300, 150)) << uint(kLightGrey);
}

void LiveViewTest::outline() {
    QFETCH(QSize, frameSize);
    QFETCH(QSize, shownSize);
    QFETCH(QSize, coordinates);
    QFETCH(uint, focusState);
    QFETCH(QRect, pixels);
    QFETCH(uint, colour);
    kestrel_sim::setLiveViewSize(frameSize.width(), frameSize.height());
    kestrel_sim::setCoordinateSystem(coordinates.width(), coordinates.height());
    kestrel_sim::setFocusPoints({focusPoint({100, 50, 200, 100}, focusState)}, 1);
    afFrameLeft = 100;
    afFrameRight = 300;
    afFrameTop = 50;
    afFrameBottom = 150;
    createWindows();
    Snapshot snapshot;
    InsideLiveView inside([&] {
        snapshot = takeSnapshot();
        click("LiveView");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(snapshot.shown.size(), shownSize);
    QCOMPARE(afInFocus, colour == kLime ? 1 : 0);
    const int midX = (pixels.left() + pixels.right()) / 2;
    const int midY = (pixels.top() + pixels.bottom()) / 2;
    for (const QPoint at : {QPoint(midX, pixels.top()), QPoint(midX, pixels.bottom()),
                            QPoint(pixels.left(), midY), QPoint(pixels.right(), midY)})
        QVERIFY2(outlinePixel(snapshot.shown, snapshot.frame, at, colour),
                 qPrintable(QStringLiteral("outline missing at %1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint at : {QPoint(midX, pixels.top() + 1), QPoint(midX, pixels.top() - 1),
                            QPoint(pixels.left() + 1, midY), QPoint(midX, midY)})
        QCOMPARE(snapshot.shown.pixel(at), snapshot.frame.pixel(at));
    QCOMPARE(snapshot.onScreen, snapshot.shown); // painted pixel for pixel: a 1-px outline
}

void LiveViewTest::zeroCoordinateSystemDrawsNoOutline() {
    kestrel_sim::setLiveViewSize(640, 360);
    kestrel_sim::setCoordinateSystem(0, 360);
    kestrel_sim::setFocusPoints({focusPoint({100, 50, 200, 100}, 1)}, 1);
    createWindows();
    Snapshot snapshot;
    InsideLiveView inside([&] {
        snapshot = takeSnapshot();
        click("LiveView");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(snapshot.shown.convertToFormat(QImage::Format_RGB32), snapshot.frame);
}

void LiveViewTest::fetchWithoutFrameGoesOn_data() {
    QTest::addColumn<bool>("notReady");
    QTest::newRow("ten not-ready answers") << true;
    QTest::newRow("empty frame") << false;
}

// The first fetch brings no frame; the loop shows nothing for it, releases no stream twice
// and goes on to the frames that follow.
void LiveViewTest::fetchWithoutFrameGoesOn() {
    QFETCH(bool, notReady);
    if (notReady)
        kestrel_sim::setNotReadyFrames(10);
    else
        kestrel_sim::setTruncatedFrames(1, 0);
    createWindows();
    const MessageBoxCloser closer;
    InsideLiveView inside([] { click("LiveView"); }, 2);
    click("LiveView");
    QVERIFY(inside.ran);
    QVERIFY(!inside.timedOut);
    QCOMPARE(closer.texts, QStringList());
    std::set<long long> released;
    for (const kestrel_sim::Call& call : callsOf("KcsRelease")) {
        QVERIFY(!call.args.empty());
        QVERIFY2(released.insert(call.args[0]).second, "a handle was released twice");
    }
}

// Each fetch that brings no frame is followed by a pause of about one frame period, spent
// dispatching the window's events, before the next fetch.
void LiveViewTest::fetchesWithoutFrameArePaced() {
    constexpr int kEmptyFrames = 5;
    kestrel_sim::setTruncatedFrames(kEmptyFrames, 0);
    createWindows();
    QElapsedTimer sinceClick;
    qint64 untilFirstFrame = -1;
    InsideLiveView inside([&] {
        untilFirstFrame = sinceClick.elapsed();
        click("LiveView");
    });
    sinceClick.start();
    click("LiveView");
    QVERIFY(inside.ran);
    QVERIFY2(untilFirstFrame >= (kEmptyFrames - 1) * Form1->liveViewRetryMs,
             qPrintable(QStringLiteral("first frame after %1 ms").arg(untilFirstFrame)));
}

// The error goes to the exception display and the loop ends with live view still on; the
// next click switches it off.
void LiveViewTest::frameThatDoesNotDecodeIsShown() {
    kestrel_sim::setTruncatedFrames(1, 20);
    createWindows();
    {
        const MessageBoxCloser closer;
        click("LiveView");
        QCOMPARE(closer.texts,
                 QStringList{QStringLiteral("The live-view frame could not be decoded")});
    }
    QCOMPARE(liveViewRunning, 1);
    QVERIFY(Form2->isVisible());
    click("LiveView");
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(!Form2->isVisible());
}

void LiveViewTest::handlesStayFlatOverManyFetches_data() {
    QTest::addColumn<QString>("fetch");
    QTest::newRow("frames") << "frames";
    QTest::newRow("not ready") << "not ready";
    QTest::newRow("empty frames") << "empty";
    QTest::newRow("failing downloads") << "failing";
}

// Each cycle releases the frame before: the SDK's handles do not grow with the fetches,
// whether frames arrive or not.
void LiveViewTest::handlesStayFlatOverManyFetches() {
    QFETCH(QString, fetch);
    if (fetch == QLatin1String("not ready"))
        kestrel_sim::setNotReadyFrames(1 << 30);
    if (fetch == QLatin1String("empty"))
        kestrel_sim::setTruncatedFrames(1 << 30, 0);
    if (fetch == QLatin1String("failing"))
        kestrel_sim::failCall("KcsDownloadLiveViewImage", 0, KCS_ERR_INTERNAL);
    createWindows();
    Form1->liveViewRetryMs = 0;
    int early = -1;
    int late = -1;
    QVERIFY(runLiveView(300, [&](int fetches) {
        if (fetches >= 20 && early < 0)
            early = kestrel_sim::liveHandles();
        if (fetches >= 300 && late < 0)
            late = kestrel_sim::liveHandles();
    }));
    QVERIFY(early > 0);
    QCOMPARE(late, early);
}

// Fetches that bring no frame do not wait for other events: the loop keeps fetching when
// nothing else happens. The driver's not-ready sleeps count the fetches and end live view.
void LiveViewTest::loopFetchesWithoutOtherEvents() {
    constexpr int kFetches = 50;
    constexpr int kSleepsPerFetch = 10;
    kestrel_sim::setNotReadyFrames(1 << 30);
    createWindows();
    int sleeps = 0;
    platform::setSleepHook([&](int) {
        if (++sleeps == kFetches * kSleepsPerFetch && liveViewRunning)
            Form1->LiveViewClick();
    });
    bool timedOut = false;
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&] {
        timedOut = liveViewRunning != 0;
        if (timedOut)
            Form1->LiveViewClick();
    });
    failsafe.start(10000);
    click("LiveView");
    platform::setSleepHook([](int) {});
    QVERIFY(!timedOut);
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(sleeps >= kFetches * kSleepsPerFetch);
}

void LiveViewTest::movieStopEndsLiveView() {
    createWindows();
    showMainWindow();
    InsideLiveView inside([] {
        click("Movie");
        QCOMPARE(movieRecording, 1);
        click("Movie");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(movieRecording, 0);
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF7FFF00u);
    QVERIFY(!widget<QLabel>("Label2")->text().isEmpty());
}

CAMERA_REMOTE_TEST_MAIN(LiveViewTest)
#include "live_view_test.moc"
