// The main window on screens of different sizes: at its own place where it fits, else moved
// left and up just enough to fit; the live-view window at left 5 and the main window's top.
// Run once per screen size (CAMERA_REMOTE_TEST_SCREEN); the offscreen platform draws a
// 2-pixel frame around each window.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <map>

using namespace app_test;

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void mainWindowFitsTheScreen();
};

void PlacementTest::init() {
    resetProgramState();
}

void PlacementTest::cleanup() {
    destroyWindows();
}

void PlacementTest::mainWindowFitsTheScreen() {
    const std::map<std::pair<int, int>, QPoint> placeOnScreen = {
        {{1366, 768}, QPoint(90, 60)},
        {{2560, 1440}, QPoint(669, 70)},
    };
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const auto expected = placeOnScreen.find({screen.width(), screen.height()});
    QVERIFY2(expected != placeOnScreen.end(), "a screen size of the table");
    createWindows();
    showMainWindow();
    QCOMPARE(Form1->pos(), expected->second);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(Form1->frameGeometry()));
    QPoint liveViewAt;
    InsideLiveView inside([&] {
        liveViewAt = Form2->pos();
        click("LiveView");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(liveViewAt, QPoint(5, expected->second.y()));
}

CAMERA_REMOTE_TEST_MAIN(PlacementTest)
#include "placement_test.moc"
