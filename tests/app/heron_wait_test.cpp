// The window during long waits for a Heron camera, on the recorded clock: it keeps painting,
// and it starts no other camera command inside them: a click asked for meanwhile runs after the
// wait, and Timer1's automatic stop at the first tick after it.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "sleep_recorder.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "window_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace app_test;

namespace {

// The texts a label shows at each of its paints.
class PaintedTexts : public QObject {
  public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            texts << label_->text();
        return false;
    }

  private:
    QLabel* label_;
};

bool logged(const char* text) {
    return debugText().find(text) != std::string::npos;
}

// Chooses another ISO: a Heron command, slow when the module answers late.
void changeIso() {
    auto* iso = widget<QComboBox>("ISO");
    iso->setCurrentIndex(iso->currentIndex() == 0 ? 1 : 0);
}

} // namespace

class HeronWaitTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void windowPaintsDuringAWaitForAPicture();
    void windowPaintsDuringALongMovieCopy();
    void clickDuringAWaitRunsAfterIt();
    void automaticMovieStopWaitsForTheEndOfAWait();

  private:
    heron_sim::Control* heron_ = nullptr;
};

void HeronWaitTest::init() {
    resetProgramState();
    heron_ = &useHeronCamera();
    for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("heron.hmd"))
            QFile::remove(name);
    createWindows();
    showMainWindow();
}

void HeronWaitTest::cleanup() {
    destroyWindows();
}

// The camera never reports the picture: the window paints a label changed during the wait,
// which lasts its 30 s.
void HeronWaitTest::windowPaintsDuringAWaitForAPicture() {
    const SleepRecorder recorded;
    heron_->setShotsCreateNoItem(true);
    auto* label = widget<QLabel>("Label3");
    const PaintedTexts painted(label);
    const QString changed = QStringLiteral("changed during the wait");
    QTimer::singleShot(0, label, [label, changed] { label->setText(changed); });
    click("ToBox");
    QVERIFY2(painted.texts.contains(changed), qPrintable(painted.texts.join(',')));
    QCOMPARE(widget<QLabel>("Label1")->text(), QStringLiteral("capture error"));
    QVERIFY(logged("no new item from the camera\n"));
    QVERIFY(recorded.slept() >= std::chrono::seconds(30));
}

// A movie copied in six quick reads (each shorter than a moment): the window paints between
// them once the copy has lasted a moment.
void HeronWaitTest::windowPaintsDuringALongMovieCopy() {
    const SleepRecorder recorded;
    heron_->setMovieSize(uint64_t{30} << 20);
    click("Movie");
    heron_->setCompletionDelayPolls(3);
    auto* label = widget<QLabel>("Label1");
    const PaintedTexts painted(label);
    const QString changed = QStringLiteral("changed during the copy");
    int readsAtDispatch = -1;
    QTimer::singleShot(0, label, [this, label, changed, &readsAtDispatch] {
        readsAtDispatch = heron_->movieReads();
        label->setText(changed);
    });
    click("Movie");
    QVERIFY2(readsAtDispatch > 0 && readsAtDispatch < 6,
             qPrintable(QString::number(readsAtDispatch)));
    QVERIFY(painted.texts.contains(changed));
    QCOMPARE(widget<QLabel>("Label2")->text(), QStringLiteral("MovieData001.mov"));
}

// "To File" clicked while an ISO change waits for the module: the capture runs once the change
// has completed.
void HeronWaitTest::clickDuringAWaitRunsAfterIt() {
    const SleepRecorder recorded;
    heron_->setCompletionDelayPolls(30);
    QTimer::singleShot(0, [] { click("ToFile"); });
    changeIso();
    QCOMPARE(widget<QLabel>("Label2")->text(), QString());
    QVERIFY(!QFile::exists(QStringLiteral("Image001.jpg")));
    heron_->clearFaults();
    QTRY_COMPARE(widget<QLabel>("Label2")->text(), QStringLiteral("Image001.jpg"));
}

// A recording with "Auto" at 0 min 0 s stops at its first tick; ticks that come during an ISO
// change count down and show the time, and the stop follows the change.
void HeronWaitTest::automaticMovieStopWaitsForTheEndOfAWait() {
    const SleepRecorder recorded;
    widget<QCheckBox>("CheckBox1")->setChecked(true);
    widget<QLineEdit>("Edit1")->setText(QStringLiteral("0"));
    widget<QLineEdit>("Edit2")->setText(QStringLiteral("0"));
    click("Movie");
    auto* timer1 = Form1->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer1 != nullptr);
    timer1->stop();
    heron_->setCompletionDelayPolls(30);
    QTimer::singleShot(0, timer1, [timer1] { timer1->start(0); });
    changeIso();
    QVERIFY(movieTicks < 0);
    QCOMPARE(movieRecording, 1);
    QCOMPARE(heron_->capabilityValue(kCapability_MovieRecord), int64_t{1});
    QVERIFY(widget<QLabel>("Label3")->text() != QStringLiteral("recording time"));
    heron_->clearFaults();
    QTRY_COMPARE(movieRecording, 0);
    QTRY_COMPARE(widget<QLabel>("Label2")->text(), QStringLiteral("MovieData001.mov"));
}

CAMERA_REMOTE_TEST_MAIN(HeronWaitTest)
#include "heron_wait_test.moc"
