// Movie recording with the simulated Kestrel camera: the automatic stop, the spin
// buttons, the fill of the round button, the name of the movie file and a movie that does
// not arrive.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "round_button.h"
#include "tform1.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace app_test;

namespace {

// Edit1 holds the minutes and Edit2 the seconds of the automatic stop; the texts go in unchecked,
// so rows can pass texts that are no number.
void setLimit(const char* minutes, const char* seconds) {
    widget<QLineEdit>("Edit1")->setText(QString::fromLatin1(minutes));
    widget<QLineEdit>("Edit2")->setText(QString::fromLatin1(seconds));
}

// The Movie button's fill as opaque ARGB; the cases expect one value at rest (0xFFB22222), another
// while recording (0xFF000000) and a third after a stop (0xFFFF0000).
QRgb movieFill() {
    return widget<RoundButton>("Movie")->backgroundFill().rgba();
}

// The arrow is found by object name, "up" or "down", among the spin widget's children; QVERIFY
// returns from this helper on failure, which is why it returns void.
void clickSpin(const char* spin, const char* arrow) {
    auto* button = widget<QWidget>(spin)->findChild<QToolButton*>(QLatin1String(arrow));
    QVERIFY(button != nullptr);
    button->click();
}

} // namespace

class MovieTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void automaticStop_data();
    void automaticStop();
    void stopByButtonShowsMovieName();
    void movieThatDoesNotArriveShowsTransferError_data();
    void movieThatDoesNotArriveShowsTransferError();
    void spinButtons_data();
    void spinButtons();
    void limitThatIsNoNumberStartsNothing_data();
    void limitThatIsNoNumberStartsNothing();
    void limitIsNotReadWithoutAuto();
};

void MovieTest::init() {
    resetProgramState();
}

void MovieTest::cleanup() {
    destroyWindows();
}

// stopTick is the tick at which recording ends. Zero and negative limits stop at tick 1; a limit
// of 1 s at the 250 ms interval is 4 ticks, so the stop comes at tick 4 + 1 = 5.
void MovieTest::automaticStop_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("stopTick");
    QTest::newRow("0 min 0 s") << "0"
                               << "0" << 1;
    QTest::newRow("-1 min") << "-1"
                            << "0" << 1;
    QTest::newRow("0 min 1 s") << "0"
                               << "1" << 5;
}

// The timer is driven tick by tick; the stop comes at tick N + 1 of a limit of N ticks and
// stops the timer, so that no later tick starts a new recording.
void MovieTest::automaticStop() {
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(int, stopTick);
    createWindows();
    setLimit(qPrintable(minutes), qPrintable(seconds));
    click("Movie");
    QCOMPARE(movieRecording, 1);
    QCOMPARE(movieFill(), 0xFF000000u);
    auto* timer = Form1->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 250);
    // Timer1Timer is called directly rather than waiting on the timer, so ticks are counted
    // exactly and no real time passes; every tick before stopTick must leave the recording on.
    for (int tick = 1; tick < stopTick; ++tick) {
        Form1->Timer1Timer();
        QCOMPARE(movieRecording, 1);
    }
    Form1->Timer1Timer();
    QCOMPARE(movieRecording, 0);
    // The timer must be inactive after the stop, so no later tick can start a new recording.
    QVERIFY(!timer->isActive());
    QCOMPARE(movieFill(), 0xFFFF0000u);
    const QString time = widget<QLabel>("Label3")->text();
    // Label3 then shows the recording time with exactly three decimals, a text such as 1.250; the
    // time itself is shown if the pattern fails.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(time).hasMatch(),
             qPrintable(time));
}

// With Auto off, one tick passes and a second click on Movie stops the recording; Label2 then
// holds the movie file's name, which, resolved against the current directory, must be a file
// larger than zero bytes.
void MovieTest::stopByButtonShowsMovieName() {
    createWindows();
    QCOMPARE(movieFill(), 0xFFB22222u);
    widget<QCheckBox>("CheckBox1")->setChecked(false);
    click("Movie");
    Form1->Timer1Timer();
    QCOMPARE(movieRecording, 1);
    click("Movie");
    QCOMPARE(movieRecording, 0);
    QCOMPARE(movieFill(), 0xFFFF0000u);
    const QString name = widget<QLabel>("Label2")->text();
    QVERIFY(!name.isEmpty());
    QVERIFY(QFileInfo(name).size() > 0);
}

// Three ways the movie does not arrive: the download call fails, the download fails part-way, or
// the camera announces only an event the program does not download, so nothing ends the wait but
// its timeout.
void MovieTest::movieThatDoesNotArriveShowsTransferError_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("download fails") << "download";
    QTest::newRow("download stops half-way") << "half-done";
    QTest::newRow("no sign from the camera") << "silence";
}

// The stop's wait ends, "transfer error" replaces a name, no file is left in the working
// directory and the movie stays on the camera card.
void MovieTest::movieThatDoesNotArriveShowsTransferError() {
    QFETCH(QString, failure);
    const QString previousDirectory = QDir::currentPath();
    QTemporaryDir directory;
    // The working directory moves to a fresh temporary folder so any file the failed download
    // leaves would show up there; it is restored before the checks so a failing QCOMPARE does not
    // leave the process in a folder about to be removed.
    QDir::setCurrent(directory.path());
    // MOVIE.AVI is the name the simulator gives the next file; the end check finds it still on the
    // card.
    kestrel_sim::setNextFileName("MOVIE.AVI");
    if (failure == QLatin1String("download"))
        kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER);
    if (failure == QLatin1String("half-done"))
        kestrel_sim::failDownloadAfter(1000, KCS_ERR_TRANSFER);
    createWindows();
    if (failure == QLatin1String("silence")) {
        kestrel_sim::setAnnounceEvent(0x0299); // an event the program does not download
        // Only silence shortens the wait to 50 ms, because only there does nothing else end it;
        // this is set after createWindows since Form1 must exist.
        Form1->movieTransferTimeoutMs = 50;
    }
    widget<QCheckBox>("CheckBox1")->setChecked(false);
    click("Movie");
    // With Auto off the two clicks start and stop without a tick; the stop's wait for the movie
    // ends within the second click, before the checks.
    click("Movie");
    QDir::setCurrent(previousDirectory);
    QCOMPARE(movieRecording, 0);
    QCOMPARE(widget<QLabel>("Label2")->text(), QStringLiteral("transfer error"));
    // QDir::Hidden is included so a hidden partial file would also fail the check.
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(kestrel_sim::cardFileNames(), std::vector<std::string>{"MOVIE.AVI"});
    // The timeout line must be in the debug text for silence only; the two download failures have
    // to end the wait without it.
    const bool timedOut = debugText().find("movie transfer wait timed out\n") != std::string::npos;
    QCOMPARE(timedOut, failure == QLatin1String("silence"));
}

// before and after are "minutes:seconds". Minutes step by 1 and may reach -1; seconds step by 5
// and carry: 0:55 up gives 1:0, 1:0 down gives 0:55, 1:5 down gives 1:0, and 0:0 down gives 0:55.
void MovieTest::spinButtons_data() {
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("before"); // "minutes:seconds"
    QTest::addColumn<QString>("after");
    QTest::newRow("minutes up") << "SpinEditButton1"
                                << "up"
                                << "0:20"
                                << "1:20";
    QTest::newRow("minutes down to -1") << "SpinEditButton1"
                                        << "down"
                                        << "0:20"
                                        << "-1:20";
    QTest::newRow("seconds down 1:05") << "SpinEditButton2"
                                       << "down"
                                       << "1:5"
                                       << "1:0";
    QTest::newRow("seconds down 1:00") << "SpinEditButton2"
                                       << "down"
                                       << "1:0"
                                       << "0:55";
    QTest::newRow("seconds down 0:00") << "SpinEditButton2"
                                       << "down"
                                       << "0:0"
                                       << "0:55";
    QTest::newRow("seconds up 0:55") << "SpinEditButton2"
                                     << "up"
                                     << "0:55"
                                     << "1:0";
    QTest::newRow("seconds up 0:20") << "SpinEditButton2"
                                     << "up"
                                     << "0:20"
                                     << "0:25";
}

void MovieTest::spinButtons() {
    QFETCH(QString, spin);
    QFETCH(QString, arrow);
    QFETCH(QString, before);
    QFETCH(QString, after);
    createWindows();
    // The before column is split on ':' into the two boxes; the result is joined the same way so
    // one comparison checks both boxes.
    const QStringList start = before.split(QLatin1Char(':'));
    setLimit(qPrintable(start[0]), qPrintable(start[1]));
    clickSpin(qPrintable(spin), qPrintable(arrow));
    QCOMPARE(widget<QLineEdit>("Edit1")->text() + QLatin1Char(':') +
                 widget<QLineEdit>("Edit2")->text(),
             after);
}

// Empty text and a decimal fraction fail the same as letters, and each message quotes the
// offending text between single quotes.
void MovieTest::limitThatIsNoNumberStartsNothing_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("message");
    QTest::newRow("minutes") << "abc"
                             << "20"
                             << "'abc' is not a valid integer value";
    QTest::newRow("seconds empty") << "0"
                                   << ""
                                   << "'' is not a valid integer value";
    QTest::newRow("seconds with a fraction") << "0"
                                             << "1.5"
                                             << "'1.5' is not a valid integer value";
}

// A limit that is no number: the exception display shows the error before anything starts
// (no camera call, flags, timer, fill and label as they were); a spin button leaves its box
// as it was; once the limit is a number the recording starts.
void MovieTest::limitThatIsNoNumberStartsNothing() {
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, message);
    createWindows();
    setLimit(qPrintable(minutes), qPrintable(seconds));
    // The call log is cleared after createWindows so only calls made by the failing click are
    // counted.
    kestrel_sim::clearCallLog();
    const MessageBoxCloser closer;
    click("Movie");
    QCOMPARE(closer.texts, QStringList{message});
    QCOMPARE(movieRecording, 0);
    QCOMPARE(movieTicks, kInitialMovieTicks);
    QVERIFY(callsOf("KcsSetPropertyData").empty());
    QCOMPARE(kestrel_sim::propertyValue(KCS_PROP_MOVIE_RECORD), 0);
    QVERIFY(!Form1->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(movieFill(), 0xFFB22222u);
    QCOMPARE(widget<QLabel>("Label3")->text(), QStringLiteral("recording time"));
    // The spin button for the box holding the bad text is clicked; it shows a second message box
    // and both boxes keep their texts.
    const char* spin = minutes == QLatin1String("abc") ? "SpinEditButton1" : "SpinEditButton2";
    clickSpin(spin, "up");
    QCOMPARE(closer.texts.size(), 2);
    QCOMPARE(widget<QLineEdit>("Edit1")->text() + QLatin1Char(':') +
                 widget<QLineEdit>("Edit2")->text(),
             minutes + QLatin1Char(':') + seconds);
    setLimit("0", "20");
    click("Movie");
    QCOMPARE(movieRecording, 1);
    // A valid 0:20 limit is converted on the click: 20 s at 250 ms per tick is 20000 / 250 = 80
    // ticks; the stop click that follows adds no message box.
    QCOMPARE(movieTicks, 80);
    click("Movie");
    QCOMPARE(movieRecording, 0);
    QCOMPARE(closer.texts.size(), 2);
}

// Without "Auto" the limit is not read: a text that is no number starts the recording.
void MovieTest::limitIsNotReadWithoutAuto() {
    createWindows();
    setLimit("abc", "20");
    widget<QCheckBox>("CheckBox1")->setChecked(false);
    const MessageBoxCloser closer;
    click("Movie");
    QCOMPARE(movieRecording, 1);
    // movieTicks keeps its initial value, since without Auto the limit is never converted and
    // "abc" raises nothing.
    QCOMPARE(movieTicks, kInitialMovieTicks);
    click("Movie");
    QCOMPARE(movieRecording, 0);
    QVERIFY(closer.texts.isEmpty());
}

// Supplies main for MovieTest; the moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
CAMERA_REMOTE_TEST_MAIN(MovieTest)
#include "movie_test.moc"
