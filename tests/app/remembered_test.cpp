// The main window's state across restarts of the program: place and size, the camera chosen of
// two, the movie's automatic stop. A place off every screen, a camera not connected, a damaged
// file and values of the wrong kind or out of range leave the window as it starts without
// settings.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "control/camera_control.h"
#include "program.h"
#include "program_settings.h"
#include "tform1.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace app_test;

namespace {

// The place and size the main window takes when no usable setting is found; windowsAsPlaced
// expects the same pair.
const QPoint kDefaultPlace(669, 70);
const QSize kDefaultSize(1272, 704);

// What the window showed in a run.
struct Shown {
    QPoint place;
    QSize size;
    bool heronChecked = false;
    // None is only the value before shownNow fills it; every case here expects Kestrel or Heron.
    control::Make activeMake = control::Make::None;
    bool automaticStop = false;
    QString minutes;
    QString seconds;
};

// Reads all values from the live window in one go; it must run while the window is visible,
// because Form1 is cleared once the program ends.
Shown shownNow() {
    return {Form1->pos(),
            Form1->size(),
            widget<QRadioButton>("Heron")->isChecked(),
            Form1->cameraControl().activeMake(),
            widget<QCheckBox>("CheckBox1")->isChecked(),
            widget<QLineEdit>("Edit1")->text(),
            widget<QLineEdit>("Edit2")->text()};
}

// The program's run: once the main window shows, the action runs and the window closes.
int runOnce(ProgramSettings& settings, const std::function<void()>& whileShown) {
    // done makes the action run once even though the poll keeps firing until runProgram returns;
    // the poll and the captured references outlive the event loop that uses them.
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done && Form1 != nullptr && Form1->isVisible()) {
            done = true;
            whileShown();
            Form1->close();
        }
    });
    poll.start(5);
    // The return value is passed on so a caller can check the run ended with 0.
    return runProgram(*qApp, settings, {});
}

// What a run started with these settings showed.
Shown startWith(const QString& settingsPath) {
    // startWith drops runProgram's return value; only what the window showed is compared.
    Shown shown;
    ProgramSettings settings(settingsPath);
    runOnce(settings, [&shown] { shown = shownNow(); });
    return shown;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // Truncate replaces any earlier content, so the file holds only the row's text.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so contains() checks on it fail instead of
    // reading stale data.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void kestrelCameraAlone() {
    // Removes heron.hmd from the working directory; rememberedCameraNotConnected relies on this
    // leaving the Heron camera unconnected until useHeronCamera adds it.
    QFile::remove(QDir::current().filePath(QStringLiteral("heron.hmd")));
}

} // namespace

class RememberedTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void stateSurvivesARestart();
    void placeOffEveryScreenIsNotUsed_data();
    void placeOffEveryScreenIsNotUsed();
    void rememberedCameraNotConnected();
    void damagedOrForeignFileIgnored_data();
    void damagedOrForeignFileIgnored();

  private:
    // A fresh folder per test function, made in init; assigning a new one destroys the previous
    // QTemporaryDir, which removes its folder and settings file.
    std::unique_ptr<QTemporaryDir> folder_;
    QString path_;
};

void RememberedTest::init() {
    resetProgramState();
    kestrelCameraAlone();
    folder_ = std::make_unique<QTemporaryDir>();
    path_ = folder_->filePath(QStringLiteral("camera-remote.conf"));
}

void RememberedTest::stateSurvivesARestart() {
    // A Heron camera is connected in both runs, so the remembered Heron choice can be honoured at
    // the restart.
    useHeronCamera(1);
    {
        ProgramSettings settings(path_);
        QCOMPARE(runOnce(settings,
                         [] {
                             Form1->move(200, 150);
                             Form1->resize(1300, 760);
                             click("Heron");
                             widget<QCheckBox>("CheckBox1")->setChecked(false);
                             widget<QLineEdit>("Edit1")->setText(QStringLiteral("2"));
                             widget<QLineEdit>("Edit2")->setText(QStringLiteral("35"));
                         }),
                 0);
    }
    // The first settings object is already out of scope and the program state reset, so only the
    // file carries values into the second run.
    resetProgramState();
    useHeronCamera(1);
    const Shown shown = startWith(path_);
    QCOMPARE(shown.place, QPoint(200, 150));
    QCOMPARE(shown.size, QSize(1300, 760));
    QVERIFY(shown.heronChecked);
    QCOMPARE(shown.activeMake, control::Make::Heron);
    QVERIFY(!shown.automaticStop);
    QCOMPARE(shown.minutes, QStringLiteral("2"));
    QCOMPARE(shown.seconds, QStringLiteral("35"));
}

void RememberedTest::placeOffEveryScreenIsNotUsed_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size");
    // A window that fits is placed as written; any other falls back to both the default place and
    // size, e.g. x=2000 plus the default width 1272 ends at 3272.
    QTest::newRow("fits: used") << QByteArray("x=10\ny=20\nwidth=800\nheight=600\n")
                                << QPoint(10, 20) << QSize(800, 600);
    QTest::newRow("past the right edge")
        << QByteArray("x=2000\ny=100\n") << kDefaultPlace << kDefaultSize;
    QTest::newRow("above the top") << QByteArray("x=100\ny=-50\n") << kDefaultPlace << kDefaultSize;
    QTest::newRow("where no screen is")
        << QByteArray("x=50000\ny=50000\n") << kDefaultPlace << kDefaultSize;
    QTest::newRow("larger than the screen")
        << QByteArray("x=0\ny=0\nwidth=3000\nheight=800\n") << kDefaultPlace << kDefaultSize;
}

void RememberedTest::placeOffEveryScreenIsNotUsed() {
    QFETCH(QByteArray, window);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    // Each row's keys go under the [window] section header prepended here.
    writeFile(path_, "[window]\n" + window);
    const Shown shown = startWith(path_);
    QCOMPARE(shown.place, place);
    QCOMPARE(shown.size, size);
}

// The remembered camera is taken when it is there; a run that cannot choose keeps the choice.
void RememberedTest::rememberedCameraNotConnected() {
    // Only Kestrel is connected, so Kestrel becomes active and Heron stays unchecked, yet the file
    // still says make=Heron after the run.
    writeFile(path_, "[camera]\nmake=Heron\n");
    const Shown shown = startWith(path_);
    QVERIFY(!shown.heronChecked);
    QCOMPARE(shown.activeMake, control::Make::Kestrel);
    QVERIFY(readFile(path_).contains("make=Heron"));
}

// The damaged file, its section header unclosed, is ignored whole with one line naming the file;
// in the foreign file each bad value gets its own line, while y and height get none.
void RememberedTest::damagedOrForeignFileIgnored_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("debugLines");
    QTest::newRow("damaged") << QByteArray("[window\nx=10\ny=20\n")
                             << "settings file %1 cannot be read and is ignored\n";
    QTest::newRow("foreign values")
        << QByteArray("[window]\nx=abc\ny=20\nwidth=1, 2\nheight=700\n"
                      "[camera]\nmake=Falcon\n"
                      "[movie]\nautomaticStop=maybe\nminutes=-3\nseconds=75\n")
        << "setting window/x ignored: not a whole number\n"
           "setting window/width ignored: not a whole number\n"
           "setting camera/make ignored: neither Kestrel nor Heron\n"
           "setting movie/automaticStop ignored: neither true nor false\n"
           "setting movie/minutes ignored: out of range\n"
           "setting movie/seconds ignored: out of range\n";
}

// The window starts as it does without settings; the run's state is written afresh.
void RememberedTest::damagedOrForeignFileIgnored() {
    QFETCH(QByteArray, file);
    QFETCH(QString, debugLines);
    useHeronCamera(1);
    writeFile(path_, file);
    const Shown shown = startWith(path_);
    // %1 in the expected lines is replaced by the settings path before searching; the whole debug
    // text is shown if they are missing.
    QVERIFY2(QString::fromStdString(debugText()).contains(QString(debugLines).replace("%1", path_)),
             debugText().c_str());
    QCOMPARE(shown.place, kDefaultPlace);
    QCOMPARE(shown.size, kDefaultSize);
    QCOMPARE(shown.activeMake, control::Make::Kestrel);
    QVERIFY(shown.automaticStop);
    QCOMPARE(shown.minutes, QStringLiteral("0"));
    QCOMPARE(shown.seconds, QStringLiteral("20"));
    // The run writes its state over the bad file, so the default x, Kestrel and 20 seconds appear
    // in it.
    const QByteArray written = readFile(path_);
    QVERIFY2(written.contains("x=669") && written.contains("make=Kestrel") &&
                 written.contains("seconds=20"),
             written.constData());
}

// Supplies main for RememberedTest; the moc include is needed for the Q_OBJECT class declared in
// this file.
CAMERA_REMOTE_TEST_MAIN(RememberedTest)
#include "remembered_test.moc"
