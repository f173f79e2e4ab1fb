// The camera switch asked for while a command waits for its camera: the radio buttons refuse
// it, the command's pictures end where it put them and the window shows their names and
// results; once the command has ended the switch works again. A Kestrel capture dispatches
// the window's messages while it waits for its download, a Heron capture while it pumps for
// the transfer, the movie stop while it waits for the movie.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace app_test;

namespace {

QString text(const char* label) {
    return widget<QLabel>(label)->text();
}

const char* otherVendor(const QString& vendor) {
    return vendor == QLatin1String("Kestrel") ? "Heron" : "Kestrel";
}

bool isActive(const QString& vendor) {
    return vendor == QLatin1String("Kestrel") ? theCamera->kestrelActive && !theCamera->heronActive
                                              : theCamera->heronActive && !theCamera->kestrelActive;
}

// Clicks a radio button from inside the command's first dispatch of window messages.
class SwitchInsideCommand {
  public:
    explicit SwitchInsideCommand(const char* radio) {
        QTimer::singleShot(0, [this, radio] {
            ranInside = commandRunning;
            click(radio);
        });
    }
    // Runs the command's click; the switch must come while it runs.
    void during(const char* command) {
        commandRunning = true;
        click(command);
        commandRunning = false;
    }
    bool ranInside = false;

  private:
    bool commandRunning = false;
};

} // namespace

class SwitchTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switchInsideCaptureIsRefused_data();
    void switchInsideCaptureIsRefused();
    void switchInsideMovieStopIsRefused_data();
    void switchInsideMovieStopIsRefused();
    void switchWhileRecordingIsRefused();

  private:
    heron_sim::Control* heron_ = nullptr;
};

void SwitchTest::initTestCase() {
    useHeronModule();
}

void SwitchTest::init() {
    resetProgramState();
    heron_ = &useHeronCamera(1);
    for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("heron.hmd"))
            QFile::remove(name);
    createWindows();
}

void SwitchTest::cleanup() {
    destroyWindows();
}

void SwitchTest::switchInsideCaptureIsRefused_data() {
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("command");
    for (const char* vendor : {"Kestrel", "Heron"})
        for (const char* command : {"ToBox", "ToFile", "Both"})
            QTest::addRow("%s %s", vendor, command) << vendor << command;
}

// The active camera's picture is shown or named as without the switch asked for; the other
// camera stays unselected, its lists unread.
void SwitchTest::switchInsideCaptureIsRefused() {
    QFETCH(QString, vendor);
    QFETCH(QString, command);
    click(qPrintable(vendor));
    QVERIFY(isActive(vendor));
    SwitchInsideCommand inside(otherVendor(vendor));
    inside.during(qPrintable(command));
    QVERIFY(inside.ranInside);
    const bool kestrel = vendor == QLatin1String("Kestrel");
    if (command == QLatin1String("ToBox")) {
        const size_t bytes =
            kestrel ? kestrel_sim::lastPictureBytes().size() : heron_->lastPictureBytes().size();
        QCOMPARE(text("Label1"), QStringLiteral("size:%1").arg(bytes));
    } else if (command == QLatin1String("ToFile")) {
        const QString name =
            kestrel ? QStringLiteral("KST_0001.JPG") : QStringLiteral("Image001.jpg");
        QCOMPARE(text("Label2"), name);
        QVERIFY(QFile(name).size() > 0);
    } else {
        QCOMPARE(text("Label7"), QStringLiteral("KST_0001.JPG"));
        QCOMPARE(text("Label2"), QStringLiteral("Image001.jpg"));
        QCOMPARE(text("Label1"), QString());
    }
    QVERIFY(kestrel_sim::bufferFileNames().empty());
    QVERIFY(heron_->items().empty());
    QVERIFY(isActive(vendor));
    QVERIFY(widget<QRadioButton>(qPrintable(vendor))->isChecked());
    QVERIFY(!widget<QRadioButton>(otherVendor(vendor))->isChecked());
    QCOMPARE(text("Camera_Name"),
             kestrel ? QStringLiteral("Kestrel KX-7") : QStringLiteral("Heron H-1"));
    click(otherVendor(vendor));
    QVERIFY(isActive(QString::fromLatin1(otherVendor(vendor))));
}

void SwitchTest::switchInsideMovieStopIsRefused_data() {
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("movie");
    QTest::newRow("Kestrel") << "Kestrel"
                             << "";
    QTest::newRow("Heron") << "Heron"
                           << "MovieData001.mov";
}

// The stop waits for the movie of the camera that recorded it and shows its name.
void SwitchTest::switchInsideMovieStopIsRefused() {
    QFETCH(QString, vendor);
    QFETCH(QString, movie);
    click(qPrintable(vendor));
    Form1->movieTransferTimeoutMs = 2000;
    widget<QCheckBox>("CheckBox1")->setChecked(false);
    click("Movie");
    QCOMPARE(movieRecording, 1);
    SwitchInsideCommand inside(otherVendor(vendor));
    inside.during("Movie");
    QVERIFY(inside.ranInside);
    QCOMPARE(movieRecording, 0);
    const QString name = text("Label2");
    QVERIFY2(name != QLatin1String("transfer error"), qPrintable(name));
    if (!movie.isEmpty())
        QCOMPARE(name, movie);
    QVERIFY(QFile(name).size() > 0);
    QVERIFY(kestrel_sim::cardFileNames().empty());
    QVERIFY(heron_->items().empty());
    QVERIFY(isActive(vendor));
}

// The movie is stopped on the camera that records it: the switch waits for the stop.
void SwitchTest::switchWhileRecordingIsRefused() {
    widget<QCheckBox>("CheckBox1")->setChecked(false);
    click("Movie");
    click("Heron");
    click("Movie");
    QCOMPARE(movieRecording, 0);
    QVERIFY(QFile(text("Label2")).size() > 0);
    QVERIFY(kestrel_sim::cardFileNames().empty());
    QVERIFY(isActive(QStringLiteral("Kestrel")));
    click("Heron");
    QVERIFY(isActive(QStringLiteral("Heron")));
}

CAMERA_REMOTE_TEST_MAIN(SwitchTest)
#include "switch_test.moc"
