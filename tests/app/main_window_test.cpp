// The main window as built: every control in its place, the anchoring on resize, the
// vendor decision with one Kestrel camera, the program entry with and without a camera,
// and the exception display.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "colour_button.h"
#include "image_view.h"
#include "program.h"
#include "program_settings.h"
#include "round_button.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace app_test;

// Each private slot is a Qt Test case; controls is fed row by row by controls_data, and init and
// cleanup bracket every case, so windows made by one case are gone before the next begins.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void windowsAsPlaced();
    void resizeKeepsColumnOnRightEdge();
    void oneKestrelCamera();
    void noCameraShowsOnlyLookupFailure();
    void programRunsUntilMainWindowCloses();
    void exceptionEscapingEventHandlerIsShown();
};

// Qt Test runs init before each test function and before each data row, so every case starts from
// the state resetProgramState leaves.
void MainWindowTest::init() {
    resetProgramState();
}

// Runs after each case, including one that failed part-way, so windows built by createWindows
// never carry into the next case.
void MainWindowTest::cleanup() {
    destroyWindows();
}

// One row per control: its object name, the class name its meta-object reports, the text it shows,
// its geometry in its parent's coordinates and whether it is visible once the main window shows.
void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    // The row tag is the control's name, so a failure report names the control; shown defaults to
    // true, and only rows that pass false expect a hidden control.
    const auto row = [](const char* name, const char* kind, const char* text, QRect geometry,
                        bool shown = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(text) << geometry << shown;
    };
    row("Image1", "ImageView", "", {8, 8, 998, 680});
    row("ToBox", "ColourButton", "Take Picture", {1072, 16, 73, 33});
    row("ToFile", "ColourButton", "To File", {1072, 64, 73, 33});
    row("Label1", "QLabel", "", {1179, 32, 89, 17});
    row("Label2", "QLabel", "", {1158, 64, 110, 17});
    row("Label7", "QLabel", "", {1158, 83, 110, 17});
    row("SessionStatus", "QLabel", "", {1012, 101, 256, 17});
    row("Compression", "QLabel", "Compression and/or Quality", {1091, 120, 193, 17});
    row("CompLevel", "QComboBox", "", {1012, 152, 256, 22});
    row("ImageSize", "QLabel", "ImageSize", {1099, 184, 60, 17}, false);
    row("Image_Size", "QComboBox", "", {1163, 184, 105, 22}, false);
    row("WhiteB", "QLabel", "WhiteB", {1099, 216, 49, 17});
    row("White_Balance", "QComboBox", "", {1163, 216, 105, 22});
    row("_iso", "QLabel", "ISO", {1097, 248, 49, 25});
    row("ISO", "QComboBox", "", {1168, 248, 100, 22});
    row("LiveView", "ColourButton", "Live View", {1048, 272, 97, 49});
    row("LiveAFMain", "QComboBox", "", {1158, 288, 110, 22});
    row("ColorButton1", "ColourButton", "AF", {1056, 336, 80, 33});
    row("LiveAFSub", "QComboBox", "", {1159, 339, 109, 22}, false);
    row("ExposureLabel", "QLabel", "EV", {1140, 368, 20, 17});
    row("Exposure", "QComboBox", "", {1163, 366, 105, 22});
    row("Label3", "QLabel", "recording time", {1145, 392, 100, 17});
    row("Movie", "RoundButton", "Movie", {1056, 394, 60, 60});
    row("CheckBox1", "QCheckBox", "Auto", {1124, 427, 44, 19});
    row("Edit1", "QLineEdit", "0", {1173, 423, 48, 22});
    row("Edit2", "QLineEdit", "20", {1222, 424, 42, 22});
    // QWidget::geometry is in the parent's coordinates, which is why these rows, unlike the column
    // around them, hold small offsets.
    row("SpinEditButton1", "SpinEditButton", "", {35, 1, 12, 20});
    row("SpinEditButton2", "SpinEditButton", "", {29, 1, 12, 20});
    row("Label8", "QLabel", "min.", {1179, 451, 30, 17}, false);
    // Label8 and Label9 share one rectangle and one text; only the visibility column tells the two
    // rows apart.
    row("Label9", "QLabel", "min.", {1179, 451, 30, 17});
    row("Label10", "QLabel", "sec.", {1228, 451, 30, 17});
    row("Cameras", "QGroupBox", "Camera Selection", {1049, 480, 126, 100});
    row("Kestrel", "SelectionRadioButton", "Kestrel", {24, 24, 80, 19});
    row("Heron", "SelectionRadioButton", "Heron", {24, 73, 80, 19});
    row("Sequence", "QPushButton", "Sequence", {1184, 488, 80, 22});
    row("Both", "QPushButton", "Both", {1184, 520, 80, 22}, false);
    row("Session", "QPushButton", "Session", {1184, 552, 80, 22});
    row("Camera_Name", "QLabel", "", {1057, 584, 161, 17});
    row("Label5", "QLabel", "Trans.", {1038, 616, 33, 17});
    row("transferprogress", "QProgressBar", "", {1078, 616, 161, 20});
    row("Label6", "QLabel", "Batt.", {1040, 656, 33, 17});
    row("BatteryLevel", "QProgressBar", "", {1078, 656, 129, 20});
    row("Label4", "QLabel", "", {1222, 656, 88, 17}, false);
}

// Picks the shown text by the control's kind, testing QLabel first, then any QAbstractButton,
// QLineEdit and QGroupBox (its title); any other kind yields an empty string, matching the empty
// text of the combo-box, progress-bar and image-view rows.
QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return QString();
}

// The main window is built and shown afresh for each row; the class check uses the most derived
// class name, so a subclass fails a row that names its base class.
void MainWindowTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    createWindows();
    showMainWindow();
    auto* control = widget<QWidget>(name.toLatin1().constData());
    QVERIFY(control != nullptr);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    // Camera_Name's text comes from the connected camera, so its row leaves text empty and this
    // comparison is skipped; windowsAsPlaced checks it against the camera instead.
    if (name != QLatin1String("Camera_Name"))
        QCOMPARE(textOf(control), text);
    QCOMPARE(control->geometry(), geometry);
    // isVisible is true only when the widget and all its ancestors are shown, which is why
    // showMainWindow comes before this check.
    QCOMPARE(control->isVisible(), shown);
}

// Checks what the data table cannot hold: titles, sizes and place of both windows, the starting
// state of controls, colours, the idle timer and the live-view window's title-bar flags.
void MainWindowTest::windowsAsPlaced() {
    createWindows();
    showMainWindow();
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Camera Remote Control"));
    QCOMPARE(Form1->size(), QSize(1272, 704));
    QCOMPARE(Form1->pos(), QPoint(669, 70));
    // The qualified KestrelCamera::getCameraName call uses that class's own version, bypassing any
    // override, and fromLocal8Bit turns its byte string into the label's text.
    QCOMPARE(widget<QLabel>("Camera_Name")->text(),
             QString::fromLocal8Bit(theCamera->KestrelCamera::getCameraName()));
    QVERIFY(widget<QCheckBox>("CheckBox1")->isChecked());
    QCOMPARE(widget<QProgressBar>("transferprogress")->value(), 0);
    QCOMPARE(widget<QProgressBar>("transferprogress")->maximum(), 100);
    QCOMPARE(widget<QComboBox>("CompLevel")->maxVisibleItems(), 32);
    QCOMPARE(widget<QComboBox>("ISO")->maxVisibleItems(), 16);
    QCOMPARE(widget<QLabel>("_iso")->font().pixelSize(), 14);
    // rgba() packs alpha in the top byte, so each expected value beginning 0xFF is fully opaque,
    // followed by red, green and blue bytes.
    QCOMPARE(widget<ColourButton>("ToBox")->color().rgba(), 0xFF7FFFD4u);
    QCOMPARE(widget<ColourButton>("ToFile")->color().rgba(), 0xFFDEB887u);
    QCOMPARE(widget<ColourButton>("LiveView")->color().rgba(), 0xFF7FFF00u);
    QCOMPARE(widget<ColourButton>("ColorButton1")->color().rgba(), 0xFF006400u);
    QCOMPARE(widget<RoundButton>("Movie")->backgroundFill().rgba(), 0xFFB22222u);
    // Timer1 exists from construction but stays idle, with an interval of 100 ms, until something
    // starts it.
    auto* timer = Form1->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 100);
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Live View"));
    QCOMPARE(Form2->size(), QSize(655, 432));
    // The live-view window is built with the main one but stays hidden, and its title bar has
    // neither a close nor a minimize button.
    QVERIFY(!Form2->isVisible());
    QVERIFY(!(Form2->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(Form2->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(Form2->Image1()->geometry(), QRect(8, 8, 640, 360));
    QVERIFY(Form2->Image1()->stretch());
}

// The window grows by 200 in width and 100 in height; the image view grows by the same amounts
// while each listed control moves 200 to the right and keeps its size.
void MainWindowTest::resizeKeepsColumnOnRightEdge() {
    createWindows();
    showMainWindow();
    Form1->resize(1472, 804);
    // QTRY_COMPARE retries while processing events, giving the resize time to reach the image
    // view: 998 + 200 = 1198 and 680 + 100 = 780.
    QTRY_COMPARE(widget<QWidget>("Image1")->geometry(), QRect(8, 8, 1198, 780));
    for (const char* name : {"ToBox", "ToFile", "LiveView", "ColorButton1", "Label1", "CompLevel",
                             "ISO", "Movie", "Edit2", "Cameras", "BatteryLevel", "Label4"}) {
        auto* control = widget<QWidget>(name);
        // Each control's rectangle is read at the starting size and again after growing, so the
        // check holds for whatever place it starts at; the loop leaves the window grown.
        Form1->resize(1272, 704);
        const QRect before = control->geometry();
        Form1->resize(1472, 804);
        QCOMPARE(control->geometry(), before.translated(200, 0));
    }
    // These keep their rectangles after growing: Both and Label7 do not follow the right edge, and
    // Kestrel's rectangle is in its group box's coordinates.
    QCOMPARE(widget<QWidget>("Both")->geometry(), QRect(1184, 520, 80, 22));
    QCOMPARE(widget<QWidget>("Label7")->geometry(), QRect(1158, 83, 110, 17));
    QCOMPARE(widget<QWidget>("Kestrel")->geometry(), QRect(24, 24, 80, 19));
}

// No camera is set up here, so the case relies on the state init leaves; the vendor choice is
// already made by createWindows, without showing the window.
void MainWindowTest::oneKestrelCamera() {
    createWindows();
    QVERIFY(widget<QRadioButton>("Kestrel")->isChecked());
    QVERIFY(widget<QRadioButton>("Kestrel")->isEnabled());
    QVERIFY(!widget<QRadioButton>("Heron")->isEnabled());
    QVERIFY(!widget<QRadioButton>("Heron")->isChecked());
    QVERIFY(theCamera->kestrelActive);
    QVERIFY(!theCamera->heronActive);
}

// With no camera connected, runProgram returns 1 after a single message box; the closer records
// that box's text and any other window visible then, and afterwards Form1 and theCamera must be
// null and the simulator's terminate count 1.
void MainWindowTest::noCameraShowsOnlyLookupFailure() {
    kestrel_sim::setConnectedCameras(0);
    const MessageBoxCloser closer;
    // A fresh temporary folder means settings.conf does not yet exist, so no remembered state
    // affects the run.
    const QTemporaryDir settingsFolder;
    ProgramSettings settings(settingsFolder.filePath(QStringLiteral("settings.conf")));
    QCOMPARE(runProgram(*qApp, settings, {}), 1);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Camera lookup failure")});
    QCOMPARE(closer.otherVisibleWindows, QStringList());
    QCOMPARE(Form1, nullptr);
    QCOMPARE(theCamera, nullptr);
    QCOMPARE(kestrel_sim::terminateCount(), 1);
}

// A 5 ms timer polls inside runProgram's event loop and closes the main window the first time it
// is visible; shown proves the close came from the poll, and the null globals afterwards show both
// windows and the camera were torn down.
void MainWindowTest::programRunsUntilMainWindowCloses() {
    bool shown = false;
    QTimer closer;
    // The lambda captures by reference; shown and the timer outlive runProgram, so every call
    // during the event loop finds them alive.
    connect(&closer, &QTimer::timeout, [&] {
        if (Form1 != nullptr && Form1->isVisible()) {
            shown = true;
            Form1->close();
        }
    });
    closer.start(5);
    const QTemporaryDir settingsFolder;
    ProgramSettings settings(settingsFolder.filePath(QStringLiteral("settings.conf")));
    QCOMPARE(runProgram(*qApp, settings, {}), 0);
    QVERIFY(shown);
    QCOMPARE(Form1, nullptr);
    QCOMPARE(Form2, nullptr);
    QCOMPARE(theCamera, nullptr);
    QCOMPARE(kestrel_sim::terminateCount(), 1);
}

// An event handler override that raises, as a handler of the toolkit would.
class RaisingWidget : public QWidget {
  protected:
    // Only QEvent::User throws; every other event goes on to QWidget, so the widget is built,
    // handled and destroyed normally.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("raised by a handler");
        return QWidget::event(event);
    }
};

// sendEvent delivers synchronously, so the case passes only if the exception thrown in event()
// does not escape sendEvent and its what() text reaches a message box the closer records.
void MainWindowTest::exceptionEscapingEventHandlerIsShown() {
    RaisingWidget raising;
    const MessageBoxCloser closer;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&raising, &event);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("raised by a handler")});
}

// CAMERA_REMOTE_TEST_MAIN supplies main for this class; the moc include that follows is needed
// because Q_OBJECT classes are declared in this .cpp file.
CAMERA_REMOTE_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
