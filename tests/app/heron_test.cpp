// The windows with a Kestrel and a Heron camera connected: both cameras at start-up, the vendor
// switch (also during live view), and the Heron camera's captures, "Both", lists, live view
// with its centred AF frame, and movie.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "colour_button.h"
#include "heron/heron_tables.h"
#include "image_decoding.h"
#include "image_view.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace app_test;

namespace {

QStringList entries(const char* list) {
    QStringList texts;
    auto* combo = widget<QComboBox>(list);
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QString text(const char* label) {
    return widget<QLabel>(label)->text();
}

// isHidden reports only the widget's own hidden flag, so this also works while the main window
// itself is not on screen, as in most of these tests.
bool shown(const char* name) {
    return !widget<QWidget>(name)->isHidden();
}

// Commands the Heron module received since its log was cleared, apart from polls.
int heronCommands() {
    int count = 0;
    for (const heron_sim::Command& command : useHeronModule().commandLog())
        if (command.command != HMD_CMD_POLL)
            ++count;
    return count;
}

} // namespace

// Each test gets freshly reset program state from init and has its windows destroyed in cleanup,
// which QtTest calls after every test function, including failing ones.
class HeronWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bothCamerasAtStart();
    void heronAloneIsActive();
    void switchBetweenTheCameras();
    void switchDuringLiveView();
    void heronListsShowTheCamerasSettings();
    void heronCaptures();
    void bothCamerasShootTwice();
    void transferBarFollowsTheHeronDownload();
    void heronLiveViewDrawsTheCentredAfFrame_data();
    void heronLiveViewDrawsTheCentredAfFrame();
    void liveViewStartPacesItsTriesAndCountsThem();
    void heronMovie();
    void heronMovieThatDoesNotArrive();
    void closeDuringHeronLiveView();
};

// Runs once before the first test, so the Heron module is in use for every test in this class.
void HeronWindowTest::initTestCase() {
    useHeronModule();
}

void HeronWindowTest::init() {
    resetProgramState();
}

void HeronWindowTest::cleanup() {
    destroyWindows();
}

// With one camera of each vendor, the Kestrel is chosen first, "Both" is offered, and the
// Heron-only Image_Size control stays hidden; the debug log gives the count for each vendor and
// the total.
void HeronWindowTest::bothCamerasAtStart() {
    createWindows();
    QVERIFY(widget<QRadioButton>("Kestrel")->isEnabled());
    QVERIFY(widget<QRadioButton>("Heron")->isEnabled());
    QVERIFY(widget<QRadioButton>("Kestrel")->isChecked());
    QVERIFY(theCamera->kestrelActive);
    QVERIFY(!theCamera->heronActive);
    QVERIFY(shown("Both"));
    QCOMPARE(text("Camera_Name"), QStringLiteral("Kestrel KX-7"));
    QVERIFY(!shown("Image_Size"));
    QVERIFY(debugText().find("Kestrel:1 Heron:1 total:2\n") != std::string::npos);
}

void HeronWindowTest::heronAloneIsActive() {
    // With no Kestrel connected, the Heron becomes the active camera, the Kestrel choice is
    // disabled and "Both" is hidden.
    kestrel_sim::setConnectedCameras(0);
    createWindows();
    QVERIFY(widget<QRadioButton>("Heron")->isChecked());
    QVERIFY(!widget<QRadioButton>("Kestrel")->isEnabled());
    QVERIFY(!shown("Both"));
    QVERIFY(shown("Image_Size"));
    QVERIFY(shown("LiveAFSub"));
    QCOMPARE(text("Camera_Name"), QStringLiteral("Heron H-1"));
    QVERIFY(theCamera->heronActive && !theCamera->kestrelActive);
}

void HeronWindowTest::switchBetweenTheCameras() {
    createWindows();
    // The Kestrel ISO list is kept so the test can prove that switching back restores exactly the
    // same entries.
    const QStringList kestrelIso = entries("ISO");
    click("Heron");
    QVERIFY(theCamera->heronActive && !theCamera->kestrelActive);
    QCOMPARE(text("Camera_Name"), QStringLiteral("Heron H-1"));
    QVERIFY(shown("Image_Size") && shown("ImageSize") && shown("LiveAFSub"));
    QVERIFY(entries("ISO") != kestrelIso);
    QCOMPARE(entries("ISO").size(), theCamera->HeronCamera::isoCount);
    // After the log is cleared, clicking the already chosen Heron again must send the module no
    // command apart from polls.
    useHeronModule().clearCommandLog();
    click("Heron");
    QCOMPARE(heronCommands(), 0);
    click("Kestrel");
    QVERIFY(theCamera->kestrelActive && !theCamera->heronActive);
    QCOMPARE(text("Camera_Name"), QStringLiteral("Kestrel KX-7"));
    QCOMPARE(entries("ISO"), kestrelIso);
    QVERIFY(!shown("Image_Size") && !shown("ImageSize") && !shown("LiveAFSub"));
}

// The switch ends live view between two frames and frees the last frame of the camera left.
void HeronWindowTest::switchDuringLiveView() {
    createWindows();
    click("Heron");
    // The lambda runs from inside the live-view loop that the click below starts, so the vendor
    // switch lands while frames are being fetched.
    InsideLiveView inside([] { click("Kestrel"); });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(liveViewRunning, 0);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF7FFF00u);
    QCOMPARE(liveViewBlock, nullptr);
    // A live-view capability back at 0 shows that the Heron camera was told to stop live view
    // before the switch.
    QCOMPARE(useHeronModule().capabilityValue(kCapability_LiveView), 0);
    QVERIFY(theCamera->kestrelActive);
    QCOMPARE(text("Camera_Name"), QStringLiteral("Kestrel KX-7"));
}

void HeronWindowTest::heronListsShowTheCamerasSettings() {
    using namespace std::string_literals;
    // Two AF modes with values 0 and 2, current index 1: the list shows AF-S and AF-F, and the
    // debug line "0:0 1:2" pairs each list index with its mode value.
    useHeronModule().setAfModes({0, 2}, 1);
    // Two NUL-terminated names in one buffer, "100" and "200", with the second current, so the ISO
    // list holds two entries and selects index 1.
    useHeronModule().setNameList(kCapability_Iso, {'1', '0', '0', 0, '2', '0', '0', 0}, 1);
    createWindows();
    click("Heron");
    QCOMPARE(entries("ISO"), (QStringList{"100", "200"}));
    QCOMPARE(widget<QComboBox>("ISO")->currentIndex(), 1);
    QCOMPARE(entries("LiveAFMain"), (QStringList{"AF-S", "AF-F"}));
    QCOMPARE(widget<QComboBox>("LiveAFMain")->currentIndex(), 1);
    QCOMPARE(entries("LiveAFSub"), (QStringList{"FACE Recog.", "Wide Area", "Normal Area"}));
    // The AF-area list index is compared directly with the module's area value, so index n stands
    // for area value n.
    QCOMPARE(widget<QComboBox>("LiveAFSub")->currentIndex(),
             static_cast<int>(useHeronModule().capabilityValue(kCapability_AfArea)));
    QVERIFY(entries("Image_Size").size() > 0);
    QVERIFY(entries("White_Balance").size() > 0);
    QVERIFY(debugText().find("0:0 1:2\n") != std::string::npos);
    // Setting the index from code still fires the change handler, which writes the new area, 1, to
    // the module.
    widget<QComboBox>("LiveAFSub")->setCurrentIndex(1);
    QCOMPARE(useHeronModule().capabilityValue(kCapability_AfArea), 1);
}

void HeronWindowTest::heronCaptures() {
    createWindows();
    click("Heron");
    // The first capture to file in the working directory is named Image001.jpg, and its name is
    // shown in Label2.
    click("ToFile");
    QCOMPARE(text("Label2"), QStringLiteral("Image001.jpg"));
    QVERIFY(QFileInfo(QStringLiteral("Image001.jpg")).size() > 0);
    click("ToBox");
    QVERIFY(text("Label1").startsWith(QStringLiteral("size:")));
    QVERIFY(!widget<ImageView>("Image1")->image().isNull());
    // Only the next capture start is refused (count 1): Label1 reports the error and Label2 keeps
    // the previous name, so a failed capture uses no new file number.
    useHeronModule().failCommand(HMD_CMD_CAP_START, kCapability_Capture, false, HMD_START_REFUSED,
                                 1);
    click("ToFile");
    QCOMPARE(text("Label1"), QStringLiteral("capture error"));
    QCOMPARE(text("Label2"), QStringLiteral("Image001.jpg"));
    QFile::remove(QStringLiteral("Image001.jpg"));
}

void HeronWindowTest::bothCamerasShootTwice() {
    createWindows();
    // Each "Both" click shoots with both cameras: the Heron numbering moves from Image001 to
    // Image002, and Label7 names the Kestrel file, which starts with KST_.
    for (const char* heronName : {"Image001.jpg", "Image002.jpg"}) {
        click("Both");
        QCOMPARE(text("Label2"), QString::fromLatin1(heronName));
        QVERIFY(text("Label7").startsWith(QStringLiteral("KST_")));
        QVERIFY(QFileInfo(text("Label7")).size() > 0);
        QVERIFY(QFileInfo(text("Label2")).size() > 0);
    }
    for (const QString& name :
         {text("Label7"), QStringLiteral("Image001.jpg"), QStringLiteral("Image002.jpg")})
        QFile::remove(name);
}

void HeronWindowTest::transferBarFollowsTheHeronDownload() {
    // The delivery shape set here makes the picture arrive in several parts, so the spy must see
    // more than three progress values, the last being 100.
    useHeronModule().setDeliveryShape({false, 0, {32 * 1024}, 0, 0, 0});
    createWindows();
    click("Heron");
    QSignalSpy values(widget<QProgressBar>("transferprogress"), &QProgressBar::valueChanged);
    click("ToBox");
    QVERIFY(values.size() > 3);
    QCOMPARE(values.last().first().toInt(), 100);
}

// With camera type 69 the frames carry a header, so the outline is drawn; with type 12 they do
// not, so the shown frame equals the decoded frame at the edges.
void HeronWindowTest::heronLiveViewDrawsTheCentredAfFrame_data() {
    QTest::addColumn<uint>("cameraType");
    QTest::addColumn<bool>("outline");
    QTest::newRow("camera type 69") << 69u << true;
    QTest::newRow("frames without a header") << 12u << false;
}

// A 640 x 360 frame whose AF area is 100 x 60 of a coordinate space of the frame's size: the
// outline spans 270 to 370 and 150 to 210.
void HeronWindowTest::heronLiveViewDrawsTheCentredAfFrame() {
    QFETCH(uint, cameraType);
    QFETCH(bool, outline);
    // Centring 100 x 60 in 640 x 360 gives left (640 - 100) / 2 = 270, right 370, top (360 - 60) /
    // 2 = 150 and bottom 210.
    useHeronModule().setCameraType(cameraType);
    useHeronModule().setLiveViewSize(640, 360);
    useHeronModule().setLiveViewHeader(640, 360, 100, 60, 0);
    // With no Kestrel connected the Heron is the only camera, so the LiveView click drives the
    // Heron.
    kestrel_sim::setConnectedCameras(0);
    createWindows();
    QImage shown;
    QImage frame;
    InsideLiveView inside([&] {
        // Converting to RGB32 lets the test compare pixels with the decoded frame regardless of
        // the format the view holds.
        shown = Form2->Image1()->image().convertToFormat(QImage::Format_RGB32);
        // The camera's current buffer is decoded at the control's size, giving the frame without
        // the outline for comparison.
        frame = decodeLiveViewFrame(theCamera->getLiveViewBuffer(), theCamera->getLiveViewSize(),
                                    Form2->Image1()->size());
        click("LiveView");
    });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(shown.size(), QSize(640, 360));
    const QList<QPoint> edges = {QPoint(320, 150), QPoint(320, 210), QPoint(270, 180),
                                 QPoint(370, 180)};
    // The four edge midpoints differ from the plain frame only when an outline is drawn; the
    // centre, 320,180, never does, because only the border is painted.
    for (const QPoint at : edges)
        QCOMPARE(shown.pixel(at) != frame.pixel(at), outline);
    QCOMPARE(shown.pixel(320, 180), frame.pixel(320, 180));
    QCOMPARE(liveViewBlock, nullptr);
}

// A camera still starting live view answers busy: the loop asks again about once a frame
// period, and the failures are said once, then counted when the frames come.
void HeronWindowTest::liveViewStartPacesItsTriesAndCountsThem() {
    // Ten busy answers come before the first frame; the timing check demands at least nine retry
    // periods, so with a liveViewRetryMs of 40 the first frame must take 360 ms or more.
    constexpr int kBusyAnswers = 10;
    kestrel_sim::setConnectedCameras(0);
    useHeronModule().failCommand(HMD_CMD_CAP_GET, kCapability_LiveViewFrame, false, HMD_ERR_BUSY,
                                 kBusyAnswers);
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
    QVERIFY2(untilFirstFrame >= (kBusyAnswers - 1) * Form1->liveViewRetryMs,
             qPrintable(QStringLiteral("first frame after %1 ms").arg(untilFirstFrame)));
    const std::string& debug = debugText();
    const std::string failure = "can't download live view data\n";
    // Searching again just after the first hit must fail, so the download failure is logged once
    // rather than at each busy answer.
    const size_t first = debug.find(failure);
    QVERIFY(first != std::string::npos);
    QCOMPARE(debug.find(failure, first + 1), std::string::npos);
    QVERIFY(debug.find("live view downloads failed in a row: 10\n") != std::string::npos);
}

void HeronWindowTest::heronMovie() {
    createWindows();
    click("Heron");
    click("Movie");
    // The first Movie click starts recording (MovieRecord 1); the second stops it and copies the
    // file as MovieData001.mov.
    QCOMPARE(useHeronModule().capabilityValue(kCapability_MovieRecord), 1);
    click("Movie");
    QCOMPARE(text("Label2"), QStringLiteral("MovieData001.mov"));
    QVERIFY(QFileInfo(QStringLiteral("MovieData001.mov")).size() > 0);
    QFile::remove(QStringLiteral("MovieData001.mov"));
}

// A failed copy ends the stop's wait at once. The window's wait limit is set far beyond the
// test's own deadline, which, when it passes, ends the wait instead and fails the test.
void HeronWindowTest::heronMovieThatDoesNotArrive() {
    createWindows();
    click("Heron");
    click("Movie");
    // Reads of length 0 are set only after recording has started, so it is the copy during the
    // stop that fails.
    useHeronModule().setMovieReadLength(0);
    // A limit of 600000 ms means the wait can end in time only through the failed copy or through
    // the test's deadline below.
    Form1->movieTransferTimeoutMs = 600000;
    bool stillWaiting = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // If the deadline fires, it marks the failure and sets the window's limit to 0, which ends the
    // wait so the test can report.
    connect(&deadline, &QTimer::timeout, [&stillWaiting] {
        stillWaiting = true;
        Form1->movieTransferTimeoutMs = 0;
    });
    deadline.start(10000);
    click("Movie");
    QVERIFY2(!stillWaiting, "the window still waited for the movie 10 s after its copy failed");
    QCOMPARE(text("Label2"), QStringLiteral("transfer error"));
    // No file matching *MovieData*, hidden ones included, may remain after the failed copy.
    QCOMPARE(QDir().entryList({QStringLiteral("*MovieData*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

// The close arrives between two frames: live view ends, the last frame is freed and every
// object the driver opened is closed again.
void HeronWindowTest::closeDuringHeronLiveView() {
    kestrel_sim::setConnectedCameras(0);
    // The count of open objects is taken before the windows exist and compared after the close, so
    // everything the driver opened must be closed again.
    const int openBefore = useHeronModule().openObjects();
    createWindows();
    InsideLiveView inside([] { Form1->close(); });
    click("LiveView");
    QVERIFY(inside.ran);
    QCOMPARE(theCamera, nullptr);
    QCOMPARE(liveViewBlock, nullptr);
    QCOMPARE(useHeronModule().openObjects(), openBefore);
}

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
CAMERA_REMOTE_TEST_MAIN(HeronWindowTest)
#include "heron_test.moc"
