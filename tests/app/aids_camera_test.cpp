// The live-view window's aids with either simulated camera: a click places the camera's AF
// point and the outline follows it (A focuses there), focus steps move the lens and the peaking
// count peaks where the product is sharp, the magnifier shows the region around the AF frame
// (clamped at the edges, moved by the arrows, the outline mapped into it) on the camera's zoom
// or cropped from the frame, the onion skin blends the last picture, and the aids go on after
// the vendor switch.
#include "aid_strip.h"
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "digital_crop.h"
#include "image_decoding.h"
#include "image_view.h"
#include "live_view_steps.h"
#include "state/lens_view.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace app_test;

namespace {

constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kLightGrey = 0xFFD3D3D3;
const QSize kView(640, 360);

// One camera of the make; the Heron module stays linked in the working directory.
void useCamera(bool heron) {
    useHeronModule().setConnectedCameras(heron ? 1 : 0);
    kestrel_sim::setConnectedCameras(heron ? 0 : 1);
}

int lensPosition(bool heron) {
    return heron ? useHeronModule().lensPosition() : kestrel_sim::lensPosition();
}

void setLensPosition(bool heron, int position) {
    if (heron)
        useHeronModule().setLensPosition(position);
    else
        kestrel_sim::setLensPosition(position);
}

QRect spaceRect(const SpaceRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

QSize space() {
    return QSize(liveViewLens.spaceWidth, liveViewLens.spaceHeight);
}

struct Snapshot {
    QImage shown;
    QImage frame; // the camera's frame decoded at the view's pixels, without aids or outline
};

Snapshot takeSnapshot() {
    return {
        Form2->Image1()->image().convertToFormat(QImage::Format_RGB32),
        decodeLiveViewFrame(theCamera->getLiveViewBuffer(), theCamera->getLiveViewSize(), kView)};
}

// The outline's colour at 80 % over the frame at each edge's middle.
bool outlineAround(const Snapshot& snapshot, QRect edges, QRgb colour) {
    const auto near = [](int seen, int stroke, int under) {
        return std::abs(seen - (stroke * 0.8 + under * 0.2)) <= 3;
    };
    const QPoint middle((edges.left() + edges.right()) / 2, (edges.top() + edges.bottom()) / 2);
    for (const QPoint at : {QPoint(middle.x(), edges.top()), QPoint(middle.x(), edges.bottom()),
                            QPoint(edges.left(), middle.y()), QPoint(edges.right(), middle.y())}) {
        const QRgb seen = snapshot.shown.pixel(at);
        const QRgb under = snapshot.frame.pixel(at);
        if (!near(qRed(seen), qRed(colour), qRed(under)) ||
            !near(qGreen(seen), qGreen(colour), qGreen(under)) ||
            !near(qBlue(seen), qBlue(colour), qBlue(under)))
            return false;
    }
    return true;
}

// A region of that share of the space, centred on the AF frame unless an edge of the space
// stops it there.
bool centredOrClamped(QRect region, QRect af, QSize whole, int factor) {
    const QSize side(static_cast<int>(std::lround(whole.width() / double(factor))),
                     static_cast<int>(std::lround(whole.height() / double(factor))));
    const auto along = [](int start, int length, double centre, int total) {
        const bool centred = std::abs(start + length / 2.0 - centre) <= 1;
        return centred || start == 0 || start + length == total;
    };
    const QPointF centre = QRectF(af).center();
    return region.size() == side && QRect(QPoint(0, 0), whole).contains(region) &&
           along(region.x(), region.width(), centre.x(), whole.width()) &&
           along(region.y(), region.height(), centre.y(), whole.height());
}

void clickPicture(QPoint at) {
    QTest::mouseClick(Form2->Image1(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class AidsCameraTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void clickPlacesTheAfPointAndTheOutlineFollows_data();
    void clickPlacesTheAfPointAndTheOutlineFollows();
    void focusStepsMoveTheLensAndPeakingPeaksAtFocus_data();
    void focusStepsMoveTheLensAndPeakingPeaksAtFocus();
    void magnifierCentresOnTheAfFrame_data();
    void magnifierCentresOnTheAfFrame();
    void cameraWithoutZoomIsCroppedDigitally();
    void onionSkinBlendsTheLastPicture();
    void aidsGoOnAfterTheVendorSwitch();
};

void AidsCameraTest::init() {
    resetProgramState();
}

void AidsCameraTest::cleanup() {
    destroyWindows();
}

void AidsCameraTest::clickPlacesTheAfPointAndTheOutlineFollows_data() {
    QTest::addColumn<bool>("heron");
    QTest::addColumn<QPoint>("placed"); // in the camera's AF space
    QTest::addColumn<QRect>("edges");   // the outline's left, top, right, bottom on the picture
    QTest::newRow("Kestrel") << false << QPoint(1500, 844)
                             << QRect(QPoint(133, 67), QPoint(186, 112));
    QTest::newRow("Heron") << true << QPoint(1500, 1000)
                           << QRect(QPoint(122, 65), QPoint(198, 115));
}

// The click at (160, 90) of the 640 x 360 picture: the AF point there, the outline around it
// (light grey), then lime once A has focused there.
void AidsCameraTest::clickPlacesTheAfPointAndTheOutlineFollows() {
    QFETCH(bool, heron);
    QFETCH(QPoint, placed);
    QFETCH(QRect, edges);
    useCamera(heron);
    createWindows();
    Snapshot placedThere;
    Snapshot focused;
    QPoint reported;
    LiveViewSteps steps;
    steps.then([] { clickPicture(QPoint(160, 90)); })
        .then([&] {
            placedThere = takeSnapshot();
            const QRect area = spaceRect(liveViewLens.afPoint);
            reported = area.topLeft() + QPoint(area.width() / 2, area.height() / 2);
            QTest::keyClick(Form2, Qt::Key_A);
        })
        .then([&] { focused = takeSnapshot(); });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    QCOMPARE(reported, placed);
    if (heron)
        QCOMPARE(useHeronModule().capabilityValue(kCapability_AfPoint),
                 int64_t{HMD_POINT(placed.x(), placed.y())});
    QVERIFY(outlineAround(placedThere, edges, kLightGrey));
    QVERIFY(outlineAround(focused, edges, kLime));
    QVERIFY(!outlineAround(placedThere, edges.translated(160, 90), kLightGrey));
}

void AidsCameraTest::focusStepsMoveTheLensAndPeakingPeaksAtFocus_data() {
    QTest::addColumn<bool>("heron");
    QTest::newRow("Kestrel") << false;
    QTest::newRow("Heron") << true;
}

// Shift and Ctrl give the large and small steps; then "." in medium steps through the
// product's focus, with peaking on: its count is largest where the product is sharp.
void AidsCameraTest::focusStepsMoveTheLensAndPeakingPeaksAtFocus() {
    QFETCH(bool, heron);
    constexpr int kSweepStart = 380;
    constexpr int kSweepSteps = 24;
    useCamera(heron);
    createWindows();
    QTest::keyClick(Form2, Qt::Key_P);
    setLensPosition(heron, 600);
    QList<int> sizedSteps;
    QList<int> positions;
    QList<int> counts;
    LiveViewSteps steps;
    steps.then([&] { QTest::keyClick(Form2, Qt::Key_Comma, Qt::ShiftModifier); })
        .then([&] {
            sizedSteps << lensPosition(heron);
            QTest::keyClick(Form2, Qt::Key_Period, Qt::ControlModifier);
        })
        .then([&] {
            sizedSteps << lensPosition(heron);
            setLensPosition(heron, kSweepStart);
        });
    for (int step = 0; step <= kSweepSteps; ++step)
        steps.then([&] {
            positions << lensPosition(heron);
            counts << Form2->liveViewRenderer().aids().peakingCount();
            QTest::keyClick(Form2, Qt::Key_Period);
        });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    QCOMPARE(sizedSteps, (QList<int>{550, 552}));
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(positions[i], kSweepStart + 10 * i);
    const auto most = std::max_element(counts.begin(), counts.end());
    const int sharpest = positions[static_cast<int>(most - counts.begin())];
    const int product = heron ? useHeronModule().sharpLensPosition(heron_sim::ScenePart::Product)
                              : kestrel_sim::sharpLensPosition(kestrel_sim::ScenePart::Product);
    QVERIFY2(std::abs(sharpest - product) <= 20,
             qPrintable(QStringLiteral("peaking peaks at %1, the product is sharp at %2")
                            .arg(sharpest)
                            .arg(product)));
    QVERIFY(*most > 2 * counts.front() && *most > 2 * counts.back());
}

void AidsCameraTest::magnifierCentresOnTheAfFrame_data() {
    QTest::addColumn<bool>("heron");
    QTest::addColumn<QPoint>("click");
    QTest::newRow("Kestrel, inside") << false << QPoint(400, 200);
    QTest::newRow("Kestrel, top left corner") << false << QPoint(5, 5);
    QTest::newRow("Heron, inside") << true << QPoint(250, 150);
    QTest::newRow("Heron, bottom right corner") << true << QPoint(636, 357);
}

// Z: 5x, then 10x around the AF frame, clamped to the frame; an arrow moves the region a
// quarter of its side; Esc shows the whole frame. The outline is mapped into the region.
void AidsCameraTest::magnifierCentresOnTheAfFrame() {
    QFETCH(bool, heron);
    QFETCH(QPoint, click);
    useCamera(heron);
    createWindows();
    QRect af;
    QRect atFive;
    QRect atTen;
    QRect moved;
    QRect whole;
    Snapshot magnified;
    LiveViewSteps steps;
    steps.then([&] { clickPicture(click); })
        .then([] { QTest::keyClick(Form2, Qt::Key_Z); })
        .then([&] {
            af = spaceRect(liveViewLens.afPoint);
            atFive = spaceRect(liveViewLens.shown);
            magnified = takeSnapshot();
            QTest::keyClick(Form2, Qt::Key_Z);
        })
        .then([&] {
            atTen = spaceRect(liveViewLens.shown);
            QTest::keyClick(Form2, Qt::Key_Right);
        })
        .then([&] {
            moved = spaceRect(liveViewLens.shown);
            QTest::keyClick(Form2, Qt::Key_Escape);
        })
        .then([&] { whole = spaceRect(liveViewLens.shown); });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    QVERIFY2(centredOrClamped(atFive, af, space(), 5), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(atFive.x())
                                                                      .arg(atFive.y())
                                                                      .arg(atFive.width())
                                                                      .arg(atFive.height())));
    QVERIFY(centredOrClamped(atTen, af, space(), 10));
    const int step = atTen.width() / 4;
    QCOMPARE(moved, atTen.translated(std::min(step, space().width() - atTen.right() - 1), 0));
    QCOMPARE(whole, QRect(QPoint(0, 0), space()));
    const double scale = kView.width() / double(atFive.width());
    const QRectF inView(af.translated(-atFive.topLeft()));
    const QRect edges(QPoint(static_cast<int>(inView.left() * scale),
                             static_cast<int>(inView.top() * kView.height() / atFive.height())),
                      QPoint(static_cast<int>(inView.right() * scale),
                             static_cast<int>(inView.bottom() * kView.height() / atFive.height())));
    const QRect visible = edges.intersected(QRect(QPoint(1, 1), kView - QSize(2, 2)));
    QVERIFY2(visible == edges ? outlineAround(magnified, edges, kLightGrey) : true,
             "the outline mapped into the magnified region");
}

// A Heron camera without the zoom capability: Z crops the whole frame around the AF frame and
// scales it up to the view.
void AidsCameraTest::cameraWithoutZoomIsCroppedDigitally() {
    useCamera(true);
    useHeronModule().removeCapability(HMD_OBJECT_SOURCE, kCapability_LiveViewZoom);
    createWindows();
    QImage shown;
    QImage expected;
    LiveViewSteps steps;
    steps.then([] { QTest::keyClick(Form2, Qt::Key_Z); }).then([&] {
        shown = Form2->Image1()->image().convertToFormat(QImage::Format_RGB32);
        const QImage whole = decodeLiveViewFrame(theCamera->getLiveViewBuffer(),
                                                 theCamera->getLiveViewSize(), QSize());
        const LiveViewMagnifier& magnifier = Form2->liveViewRenderer().magnifier();
        const QRect region = magnifier.region();
        const double across = double(whole.width()) / space().width();
        const double down = double(whole.height()) / space().height();
        const QRect inPixels = QRectF(region.x() * across, region.y() * down,
                                      region.width() * across, region.height() * down)
                                   .toRect();
        expected = QImage(kView, QImage::Format_RGB32);
        aids::DigitalCrop crop;
        QVERIFY(!crop.cropInto(*aids::framePixels(whole), inPixels, *aids::framePixels(expected)));
    });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    QVERIFY(Form2->liveViewRenderer().magnifier().digital() || !liveViewRunning);
    for (const heron_sim::Command& command : useHeronModule().commandLog())
        QVERIFY(command.command != HMD_CMD_CAP_SET || command.param != kCapability_LiveViewZoom);
    int same = 0;
    for (int y = 0; y < kView.height(); ++y)
        for (int x = 0; x < kView.width(); ++x)
            same += shown.pixel(x, y) == expected.pixel(x, y) ? 1 : 0;
    QVERIFY2(same > kView.width() * kView.height() * 98 / 100,
             qPrintable(QStringLiteral("%1 pixels as cropped").arg(same)));
}

// "Take Picture", then live view with O: each pixel the frame's with the picture laid over at
// 30 % (the corner where an outline of no size may be drawn left out); the wheel changes the
// share.
void AidsCameraTest::onionSkinBlendsTheLastPicture() {
    kestrel_sim::setFocusPoints({}, 0);
    createWindows();
    click("ToBox");
    const std::vector<unsigned char> bytes = kestrel_sim::lastPictureBytes();
    QTest::keyClick(Form2, Qt::Key_O);
    Snapshot snapshot;
    LiveViewSteps steps;
    steps.then([&] { snapshot = takeSnapshot(); });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    aids::LiveViewAids expected;
    aids::AidSettings onionOnly;
    onionOnly.onionSkin = true;
    expected.setSettings(onionOnly);
    expected.onionSkin().setPicture(
        decodePicture(bytes.data(), static_cast<int32_t>(bytes.size())));
    QVERIFY(expected.apply(*aids::framePixels(snapshot.frame)).empty());
    int differing = 0;
    for (int y = 0; y < kView.height(); ++y)
        for (int x = 0; x < kView.width(); ++x)
            if ((x > 1 || y > 1) && snapshot.shown.pixel(x, y) != snapshot.frame.pixel(x, y))
                ++differing;
    QCOMPARE(differing, 0);
    QWheelEvent up(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form2, &up);
    QCOMPARE(Form2->liveViewRenderer().aids().onionSkin().share(), 35);
}

// Peaking and the histogram on a Kestrel camera's frames, then, after the switch (which ends
// live view and its zoom), on the Heron camera's, magnified there by its own zoom.
void AidsCameraTest::aidsGoOnAfterTheVendorSwitch() {
    useHeronCamera(1);
    createWindows();
    QTest::keyClick(Form2, Qt::Key_P);
    QTest::keyClick(Form2, Qt::Key_H);
    const auto counted = [] {
        const aids::LiveViewAids& liveAids = Form2->liveViewRenderer().aids();
        return liveAids.peakingCount() > 0 && liveAids.histogram().pixelCount() > 0;
    };
    bool kestrelCounted = false;
    bool kestrelMagnified = false;
    LiveViewSteps onKestrel;
    onKestrel
        .then([&] {
            kestrelCounted = counted();
            QTest::keyClick(Form2, Qt::Key_Z);
        })
        .then([&] {
            kestrelMagnified = liveViewLens.shown.width == liveViewLens.spaceWidth / 5;
            click("Heron");
        });
    QVERIFY2(onKestrel.run(), qPrintable(onKestrel.notReached()));
    QVERIFY(kestrelCounted);
    QVERIFY(kestrelMagnified);
    QVERIFY(!Form2->liveViewRenderer().magnifier().magnified());
    QCOMPARE(Form2->aidStrip()->findChild<QToolButton*>("MagnifyButton")->text(),
             QStringLiteral("1x"));
    bool heronCounted = false;
    QRect heronRegion;
    LiveViewSteps onHeron;
    onHeron
        .then([&] {
            heronCounted = counted();
            QTest::keyClick(Form2, Qt::Key_Z);
        })
        .then([&] { heronRegion = spaceRect(liveViewLens.shown); });
    QVERIFY2(onHeron.run(), qPrintable(onHeron.notReached()));
    QVERIFY(heronCounted);
    QCOMPARE(heronRegion.size(), QSize(1200, 800));
}

CAMERA_REMOTE_TEST_MAIN(AidsCameraTest)
#include "aids_camera_test.moc"
