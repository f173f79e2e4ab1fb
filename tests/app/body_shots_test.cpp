// Pictures taken with a camera's own shutter button, with a Kestrel and a Heron camera beside
// each other: fetched into the session, shown in the main window with their names, and gone
// from the camera (kept with "keep a copy on the camera"); one taken during a capture of the
// program fetched after it, the capture's own picture still its own; a failed fetch shown with
// its reason and the picture kept on the camera; no poll of the Heron camera inside another
// command's wait.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "image_view.h"
#include "platform/sleep.h"
#include "session_panel.h"
#include "tform1.h"
#include "unwritable_folder.h"
#include "window_globals.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

using namespace app_test;
using control::Make;

namespace {

constexpr uint32_t kUnannouncedEvent = 0x0299;
constexpr int32_t kSaveToBoth = 3;

QString labelText(const char* name) {
    return widget<QLabel>(name)->text();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

naming::Session sessionIn(const QString& folder, bool keepOnCamera) {
    naming::Session session;
    session.folder = folder.toStdString();
    std::string error;
    session.nameTemplate = naming::FileNameTemplate::parse("{session}_{n:4}", error);
    session.keepOnCamera = keepOnCamera;
    return session;
}

// The camera's names of the pictures it still holds.
QStringList heldNames(Make make) {
    QStringList names;
    if (make == Make::Kestrel) {
        for (const auto& list : {kestrel_sim::cardFileNames(), kestrel_sim::bufferFileNames()})
            for (const std::string& name : list)
                names << QString::fromStdString(name);
        return names;
    }
    for (const heron_sim::MadeFile& made : useHeronModule().madeFiles())
        if (useHeronModule().holdsItem(made.id))
            names << QString::fromStdString(made.name);
    return names;
}

// The camera's save target is the one the session's pictures need, so that what its shutter
// button takes reaches the program (the watch sets it between commands).
bool readyForBodyShots(Make make, bool keepOnCamera) {
    if (make == Make::Kestrel)
        return kestrel_sim::propertyValue(KCS_PROP_SAVE_TO) ==
               (keepOnCamera ? kSaveToBoth : KCS_SAVE_TO_HOST);
    return useHeronModule().capabilityValue(kCapability_SaveTarget) ==
           (keepOnCamera ? HMD_SAVE_TO_CARD : HMD_SAVE_TO_MEMORY);
}

void pressBodyShutter(Make make) {
    if (make == Make::Kestrel)
        QVERIFY(kestrel_sim::pressBodyShutter());
    else
        QVERIFY(useHeronModule().pressBodyShutter());
}

// The extension of a make's JPEG under the session's template.
QString jpegName(Make make, int number) {
    return QStringLiteral("shoot_%1.%2")
        .arg(number, 4, 10, QLatin1Char('0'))
        .arg(make == Make::Kestrel ? QStringLiteral("JPG") : QStringLiteral("jpg"));
}

// The camera's name of its nth shot's JPEG, which the picture carries in a comment.
QByteArray cameraName(Make make, int shot) {
    return QStringLiteral("%1_%2.JPG")
        .arg(make == Make::Kestrel ? QStringLiteral("KST") : QStringLiteral("HRN"))
        .arg(shot, 4, 10, QLatin1Char('0'))
        .toLatin1();
}

// The driver's sleeps take their time for real while it lives (the clock of the waits moves on
// as before).
class RealSleeps {
  public:
    RealSleeps() {
        previous_ = platform::setSleepHook([this](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            previous_(ms);
        });
    }
    ~RealSleeps() { platform::setSleepHook(previous_); }
    RealSleeps(const RealSleeps&) = delete;
    RealSleeps& operator=(const RealSleeps&) = delete;

  private:
    std::function<void(int)> previous_;
};

} // namespace

class BodyShotsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void bodyShotLandsIsShownAndLeavesTheCamera_data();
    void bodyShotLandsIsShownAndLeavesTheCamera();
    void bodyShotDuringACaptureIsFetchedAfterIt_data();
    void bodyShotDuringACaptureIsFetchedAfterIt();
    void failedFetchKeepsThePictureOnTheCamera_data();
    void failedFetchKeepsThePictureOnTheCamera();
    void noHeronPollInsideAnotherCommandsWait();

  private:
    void useSession(Make make, bool keepOnCamera);
    QString shot(const QString& name) const { return shoot_ + QLatin1Char('/') + name; }

    std::unique_ptr<QTemporaryDir> temporary_;
    QString shoot_;
};

void BodyShotsTest::init() {
    resetProgramState();
    useHeronCamera(1);
    temporary_ = std::make_unique<QTemporaryDir>();
    shoot_ = temporary_->filePath(QStringLiteral("shoot"));
    QDir().mkdir(shoot_);
    createWindows();
    showMainWindow();
    theCamera->itemWaitLimitMs = 200;
}

void BodyShotsTest::cleanup() {
    destroyWindows();
    temporary_.reset();
}

void BodyShotsTest::useSession(Make make, bool keepOnCamera) {
    Form1->session().begin(nullptr, sessionIn(shoot_, keepOnCamera));
    QTRY_VERIFY(readyForBodyShots(make, keepOnCamera));
}

void BodyShotsTest::bodyShotLandsIsShownAndLeavesTheCamera_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("keepOnCamera");
    QTest::newRow("Kestrel") << Make::Kestrel << false;
    QTest::newRow("Kestrel, copy kept") << Make::Kestrel << true;
    QTest::newRow("Heron") << Make::Heron << false;
    QTest::newRow("Heron, copy kept") << Make::Heron << true;
}

void BodyShotsTest::bodyShotLandsIsShownAndLeavesTheCamera() {
    QFETCH(Make, make);
    QFETCH(bool, keepOnCamera);
    useSession(make, keepOnCamera);
    pressBodyShutter(make);

    const QString name = jpegName(make, 1);
    QTRY_COMPARE(labelText("Label2"), name);
    const QByteArray bytes = fileBytes(shot(name));
    QVERIFY(bytes.contains(cameraName(make, 1)));
    QCOMPARE(labelText("Label1"), QStringLiteral("size:%1").arg(bytes.size()));
    QCOMPARE(widget<ImageView>("Image1")->image(), QImage::fromData(bytes));
    QCOMPARE(QDir(shoot_).entryList(QDir::Files), QStringList{name});
    QCOMPARE(heldNames(make),
             keepOnCamera ? QStringList{QString::fromLatin1(cameraName(make, 1))} : QStringList());
}

void BodyShotsTest::bodyShotDuringACaptureIsFetchedAfterIt_data() {
    QTest::addColumn<Make>("make");
    QTest::newRow("Kestrel") << Make::Kestrel;
    QTest::newRow("Heron") << Make::Heron;
}

// The body's shutter is pressed as the capture starts, just before the capture's own: its
// picture reaches the program first (a Heron camera at its real timing, its waits sleeping for
// real, lists the pictures as they appear).
void BodyShotsTest::bodyShotDuringACaptureIsFetchedAfterIt() {
    QFETCH(Make, make);
    control::CameraControl& control = Form1->cameraControl();
    if (make == Make::Heron)
        QVERIFY(control.switchCamera(Make::Heron));
    useSession(make, false);
    QStringList started;
    const QMetaObject::Connection startedConnection =
        connect(&control, &control::CameraControl::commandStarted, this,
                [&started, make](control::Command which, Make) {
                    started << QVariant::fromValue(which).toString();
                    if (which == control::Command::TakePictureToFile)
                        pressBodyShutter(make);
                });
    useHeronModule().setTimeFactor(1);
    theCamera->itemWaitLimitMs = kPictureWaitLimitMs;
    const RealSleeps realSleeps;
    click("ToFile");
    const QString commandFile = labelText("Label2");
    QCOMPARE(commandFile, jpegName(make, 1));
    QVERIFY(fileBytes(shot(commandFile)).contains(cameraName(make, 2)));
    QTRY_COMPARE(labelText("Label2"), jpegName(make, 2));
    disconnect(startedConnection);
    QVERIFY(fileBytes(shot(jpegName(make, 2))).contains(cameraName(make, 1)));
    QCOMPARE(started, (QStringList{"TakePictureToFile", "BodyShot"}));
    QCOMPARE(heldNames(make), QStringList());
}

void BodyShotsTest::failedFetchKeepsThePictureOnTheCamera_data() {
    QTest::addColumn<Make>("make");
    QTest::newRow("Kestrel") << Make::Kestrel;
    QTest::newRow("Heron") << Make::Heron;
}

void BodyShotsTest::failedFetchKeepsThePictureOnTheCamera() {
    QFETCH(Make, make);
    useSession(make, false);
    {
        const UnwritableFolder unwritable(shoot_.toStdString());
        pressBodyShutter(make);
        QTRY_COMPARE(labelText("Label1"), QStringLiteral("capture error"));
    }
    QCOMPARE(widget<QLabel>("SessionStatus")->toolTip(),
             QStringLiteral("the folder '%1' cannot be written: Permission denied").arg(shoot_));
    QCOMPARE(heldNames(make), QStringList{QString::fromLatin1(cameraName(make, 1))});
    QVERIFY(QDir(shoot_).isEmpty());
}

// A Kestrel capture waits a second for a picture that is never announced: the Heron camera
// beside it hears nothing meanwhile, and is polled again once the capture has ended.
void BodyShotsTest::noHeronPollInsideAnotherCommandsWait() {
    useSession(Make::Heron, false);
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    theCamera->KestrelCamera::downloadTimeoutMs = 1000;
    control::CameraControl& control = Form1->cameraControl();
    int heronCommandsInWait = -1;
    const QMetaObject::Connection started =
        connect(&control, &control::CameraControl::commandStarted, this,
                [] { useHeronModule().clearCommandLog(); });
    const QMetaObject::Connection finished =
        connect(&control, &control::CameraControl::commandFinished, this, [&] {
            heronCommandsInWait = static_cast<int>(useHeronModule().commandLog().size());
        });
    click("ToFile");
    disconnect(started);
    disconnect(finished);
    QCOMPARE(labelText("Label1"), QStringLiteral("capture error"));
    QCOMPARE(heronCommandsInWait, 0);
    QTRY_VERIFY(!useHeronModule().commandLog().empty());
}

CAMERA_REMOTE_TEST_MAIN(BodyShotsTest)
#include "body_shots_test.moc"
