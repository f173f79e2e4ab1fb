// Commands asked for through the command layer's guarded way (as the remote API and sequences
// ask for them) show in the main window as the user's clicks would: the labels, the picture,
// the transfer bar, live view in its window with the window's loop, the movie under the
// window's timer with its automatic stop, the lists and the camera switch.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "colour_button.h"
#include "image_view.h"
#include "round_button.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace app_test;
using control::Command;
using control::CommandResult;
using control::Make;
using control::Setting;
using Outcome = control::CommandResult::Outcome;

namespace {

QString text(const char* label) {
    return widget<QLabel>(label)->text();
}

control::CameraControl& commands() {
    return Form1->cameraControl();
}

} // namespace

class ControlWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestedCapturesShowAsClicks();
    void requestedLiveViewRunsInTheWindowsLoop();
    void requestedMovieStopsByItself();
    void requestedSettingMovesTheList();
    void requestedSwitchShowsTheCamera();
};

void ControlWindowTest::initTestCase() {
    useHeronModule();
}

void ControlWindowTest::init() {
    resetProgramState();
    useHeronCamera(1);
}

void ControlWindowTest::cleanup() {
    destroyWindows();
}

void ControlWindowTest::requestedCapturesShowAsClicks() {
    createWindows();
    const CommandResult toFile = commands().request(Command::TakePictureToFile);
    QCOMPARE(toFile.outcome, Outcome::Done);
    QCOMPARE(toFile.files.size(), 1);
    QCOMPARE(text("Label2"), toFile.files[0].name);
    QCOMPARE(text("Label7"), QString());
    QVERIFY(QFileInfo::exists(toFile.files[0].name));
    QCOMPARE(widget<QProgressBar>("transferprogress")->value(), 100);

    const CommandResult picture = commands().request(Command::TakePicture);
    QCOMPARE(picture.outcome, Outcome::Done);
    QCOMPARE(text("Label1"), QStringLiteral("size:%1").arg(picture.picture.size()));
    QImage expected;
    QVERIFY(expected.loadFromData(picture.picture));
    QCOMPARE(widget<ImageView>("Image1")->image(), expected);

    const CommandResult both = commands().request(Command::Both);
    QCOMPARE(both.outcome, Outcome::Done);
    QCOMPARE(both.files.size(), 2);
    QCOMPARE(both.files[0].make, Make::Kestrel);
    QCOMPARE(text("Label7"), both.files[0].name);
    QCOMPARE(both.files[1].make, Make::Heron);
    QCOMPARE(text("Label2"), QStringLiteral("Image001.jpg"));
    QCOMPARE(both.files[1].name, QStringLiteral("Image001.jpg"));

    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_TAKE_PICTURE, KCS_ERR_COMMAND_REFUSED);
    QCOMPARE(commands().request(Command::TakePicture).outcome, Outcome::Failed);
    QCOMPARE(text("Label1"), QStringLiteral("capture error"));
}

// The window's own loop shows the frames, so the live-view window and the button change as
// with a click; the request returns before the loop runs (from a posted call), and the loop
// ends with a request from inside it, between two frames.
void ControlWindowTest::requestedLiveViewRunsInTheWindowsLoop() {
    createWindows();
    showMainWindow();
    QCOMPARE(commands().request(Command::LiveViewOn).outcome, Outcome::Done);
    QCOMPARE(liveViewRunning, 1);
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->pos().x(), 5);
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF778899u);
    CommandResult::Outcome again = Outcome::Failed;
    CommandResult::Outcome off = Outcome::Failed;
    InsideLiveView inside(
        [&] {
            again = commands().request(Command::LiveViewOn).outcome;
            off = commands().request(Command::LiveViewOff).outcome;
        },
        3);
    QTRY_VERIFY(inside.ran || inside.timedOut);
    QVERIFY(!inside.timedOut);
    QCOMPARE(again, Outcome::Done);
    QCOMPARE(off, Outcome::Done);
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF7FFF00u);
}

// "Auto" with 0 min 0 s: the window's timer stops the recording at its first tick and shows
// the movie's name; a stop asked for gives the movie's file.
void ControlWindowTest::requestedMovieStopsByItself() {
    createWindows();
    widget<QLineEdit>("Edit1")->setText(QStringLiteral("0"));
    widget<QLineEdit>("Edit2")->setText(QStringLiteral("0"));
    QCOMPARE(commands().request(Command::MovieStart).outcome, Outcome::Done);
    QCOMPARE(movieRecording, 1);
    QVERIFY(Form1->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(widget<RoundButton>("Movie")->backgroundFill().rgba(), 0xFF000000u);
    QTRY_COMPARE(movieRecording, 0);
    QTRY_VERIFY(!text("Label2").isEmpty());
    QVERIFY(QFileInfo(text("Label2")).size() > 0);

    widget<QCheckBox>("CheckBox1")->setChecked(false);
    QCOMPARE(commands().request(Command::MovieStart).outcome, Outcome::Done);
    const CommandResult stop = commands().request(Command::MovieStop);
    QCOMPARE(stop.outcome, Outcome::Done);
    QCOMPARE(stop.files.size(), 1);
    QCOMPARE(text("Label2"), stop.files[0].name);
    QCOMPARE(widget<RoundButton>("Movie")->backgroundFill().rgba(), 0xFFFF0000u);
    QVERIFY(!Form1->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

// The list selects the entry; the camera is set once, not again through the list's handler.
void ControlWindowTest::requestedSettingMovesTheList() {
    createWindows();
    auto* iso = widget<QComboBox>("ISO");
    QVERIFY(iso->count() > 1);
    const int chosen = iso->currentIndex() == 0 ? 1 : 0;
    kestrel_sim::clearCallLog();
    QCOMPARE(commands().requestSetting(Setting::Iso, chosen).outcome, Outcome::Done);
    QCOMPARE(iso->currentIndex(), chosen);
    int isoSets = 0;
    for (const kestrel_sim::Call& call : callsOf("KcsSetPropertyData"))
        isoSets += call.args.size() > 1 && call.args[1] == KCS_PROP_ISO ? 1 : 0;
    QCOMPARE(isoSets, 1);
}

void ControlWindowTest::requestedSwitchShowsTheCamera() {
    createWindows();
    QCOMPARE(commands().requestSwitch(Make::Heron).outcome, Outcome::Done);
    QVERIFY(widget<QRadioButton>("Heron")->isChecked());
    QVERIFY(!widget<QRadioButton>("Kestrel")->isChecked());
    QCOMPARE(text("Camera_Name"), QStringLiteral("Heron H-1"));
    QVERIFY(!widget<QComboBox>("Image_Size")->isHidden());
    QVERIFY(widget<QComboBox>("Image_Size")->count() > 0);
}

CAMERA_REMOTE_TEST_MAIN(ControlWindowTest)
#include "window_test.moc"
