// Closing the main window during each wait of a Heron camera: the capture's message wait, the
// movie stop's wait, the wait for a picture or movie the camera does not report, a close asked
// for while a movie is copied or a command polls, and live view. The wait ends, the handler
// returns without touching the camera again, whatever reached the PC is complete, and the
// driver closes every object before the module goes. A command in flight completes first: a
// close answered while the module is polled (once a wait lasts a moment) ends only the waits
// for something new.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "heron/heron_state.h"
#include "sim_media/content_hash.h"
#include "sleep_recorder.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "window_globals.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace app_test;

namespace {

constexpr uint64_t kLargeMovie = uint64_t{12} << 20; // three reads of the 5 MiB buffer

// Closes Form1 from inside the next nested wait, noting the debug output up to then; with
// afterArrival, from the wait that follows the picture's arrival (the transfer bar at 100).
struct CloseInsideWait {
    explicit CloseInsideWait(bool afterArrival = false) {
        if (!afterArrival) {
            closeAtNextDispatch();
            return;
        }
        auto* bar = widget<QProgressBar>("transferprogress");
        arrival = QObject::connect(bar, &QProgressBar::valueChanged, bar, [this](int value) {
            if (value < 100)
                return;
            QObject::disconnect(arrival);
            closeAtNextDispatch();
        });
    }
    ~CloseInsideWait() { QObject::disconnect(arrival); }
    CloseInsideWait(const CloseInsideWait&) = delete;
    CloseInsideWait& operator=(const CloseInsideWait&) = delete;

    void closeAtNextDispatch() {
        QTimer::singleShot(0, [this] {
            debugAtClose = debugText();
            Form1->close();
            cameraRightAfterClose = theCamera != nullptr;
        });
    }
    std::string debugAtClose;
    bool cameraRightAfterClose = false;
    QMetaObject::Connection arrival;
};

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The file in the working directory holds exactly the bytes of the camera's file.
bool holdsTheCamerasBytes(const QString& name, const heron_sim::MadeFile& made) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    return uint64_t(bytes.size()) == made.size &&
           sim_media::contentHash(data, size_t(bytes.size())) == made.hash;
}

// The camera is gone; the driver closed every object and then the module object, last.
void verifyModuleClosedLast(heron_sim::Control& heron) {
    QCOMPARE(theCamera, nullptr);
    QVERIFY(entryPoint == nullptr);
    QCOMPARE(heron.openObjects(), 0);
    const std::vector<heron_sim::Command> log = heron.commandLog();
    QVERIFY(!log.empty());
    QCOMPARE(log.back().command, uint32_t{HMD_CMD_CLOSE});
    QCOMPARE(log.back().objectType, uint32_t{HMD_OBJECT_MODULE});
}

// Polls the module received since the latest set command; -1 without one.
int pollsSinceLastSet(heron_sim::Control& heron) {
    int polls = -1;
    for (const heron_sim::Command& command : heron.commandLog()) {
        if (command.command == HMD_CMD_CAP_SET)
            polls = 0;
        else if (command.command == HMD_CMD_POLL && polls >= 0)
            ++polls;
    }
    return polls;
}

void chooseTwoFileQuality() {
    auto* qualities = widget<QComboBox>("CompLevel");
    const int index = qualities->findText(QStringLiteral("+"), Qt::MatchContains);
    QVERIFY(index >= 0);
    qualities->setCurrentIndex(index);
    QCOMPARE(imagesPerShot, 2);
}

} // namespace

class HeronCloseTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void closeDuringCaptureMessageWait_data();
    void closeDuringCaptureMessageWait();
    void closeDuringTwoFileCaptureLeavesTheSecondOnTheCamera();
    void closeDuringMovieStopWait();
    void closeDuringWaitForAnItemEndsIt_data();
    void closeDuringWaitForAnItemEndsIt();
    void closeAskedDuringMovieCopyComesAfterIt();
    void closeDuringLiveView();
    void closeDuringCommandPollsLetsTheCommandComplete();

  private:
    heron_sim::Control* heron_ = nullptr;
};

void HeronCloseTest::init() {
    resetProgramState();
    heron_ = &useHeronCamera();
    for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("heron.hmd"))
            QFile::remove(name);
    createWindows();
    showMainWindow();
}

void HeronCloseTest::cleanup() {
    destroyWindows();
}

void HeronCloseTest::closeDuringCaptureMessageWait_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Take Picture") << QStringLiteral("ToBox");
    QTest::newRow("To File") << QStringLiteral("ToFile");
}

// The picture has been delivered during the module's polls; the close comes in the message
// wait that follows. A file written by "To File" is complete under its name.
void HeronCloseTest::closeDuringCaptureMessageWait() {
    QFETCH(QString, button);
    const CloseInsideWait closing(true);
    click(button.toLatin1().constData());
    QVERIFY(contains(closing.debugAtClose, "entering waiting download loop\n"));
    QVERIFY(!contains(closing.debugAtClose, "exiting waiting download loop\n"));
    QVERIFY(closing.cameraRightAfterClose);
    QCOMPARE(widget<QLabel>("Label1")->text(), QString());
    const std::vector<heron_sim::MadeFile> made = heron_->madeFiles();
    QCOMPARE(made.size(), size_t{1});
    QVERIFY(!heron_->holdsItem(made[0].id));
    if (button == QLatin1String("ToFile"))
        QVERIFY(holdsTheCamerasBytes(QStringLiteral("Image001.jpg"), made[0]));
    verifyModuleClosedLast(*heron_);
}

// The wait of the shot's first picture is closed: its file stays complete, the second picture
// is not fetched any more and stays on the camera.
void HeronCloseTest::closeDuringTwoFileCaptureLeavesTheSecondOnTheCamera() {
    chooseTwoFileQuality();
    const CloseInsideWait closing(true);
    click("ToFile");
    QVERIFY(contains(closing.debugAtClose, "entering waiting download loop\n"));
    const std::vector<heron_sim::MadeFile> made = heron_->madeFiles();
    QCOMPARE(made.size(), size_t{2});
    QVERIFY(holdsTheCamerasBytes(QStringLiteral("Image001.hrw"), made[0]));
    QVERIFY(heron_->holdsItem(made[1].id));
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden).size(), 2); // and the module
    verifyModuleClosedLast(*heron_);
}

// The movie has been copied when the stop's wait begins; the close comes in that wait.
void HeronCloseTest::closeDuringMovieStopWait() {
    click("Movie");
    const CloseInsideWait closing;
    click("Movie");
    QVERIFY(contains(closing.debugAtClose, "MovieData001.mov was saved.\n"));
    QVERIFY(closing.cameraRightAfterClose);
    QCOMPARE(widget<QLabel>("Label2")->text(), QString());
    const std::vector<heron_sim::MadeFile> made = heron_->madeFiles();
    QCOMPARE(made.size(), size_t{1});
    QVERIFY(holdsTheCamerasBytes(QStringLiteral("MovieData001.mov"), made[0]));
    QVERIFY(!heron_->holdsItem(made[0].id));
    verifyModuleClosedLast(*heron_);
}

// The camera never reports the shot's picture or the movie: a close during the wait for it
// ends the wait long before its limit (on the recorded clock), and the camera goes.
void HeronCloseTest::closeDuringWaitForAnItemEndsIt_data() {
    QTest::addColumn<bool>("movie");
    QTest::newRow("Take Picture") << false;
    QTest::newRow("Movie stop") << true;
}

void HeronCloseTest::closeDuringWaitForAnItemEndsIt() {
    QFETCH(bool, movie);
    const SleepRecorder recorded;
    if (movie)
        click("Movie");
    heron_->setShotsCreateNoItem(true);
    heron_->setMovieCreatesNoItem(true);
    const CloseInsideWait closing;
    click(movie ? "Movie" : "ToBox");
    QVERIFY(closing.cameraRightAfterClose);
    QVERIFY(!contains(debugText(), "no new item from the camera\n"));
    QVERIFY(recorded.slept() < std::chrono::seconds(5));
    QVERIFY(heron_->items().empty());
    verifyModuleClosedLast(*heron_);
}

// A close asked for at the copy's first chunk comes after the copy's command in flight: the
// copy reads on to the movie's end and the movie leaves the camera whole on the PC.
void HeronCloseTest::closeAskedDuringMovieCopyComesAfterIt() {
    heron_->setMovieSize(kLargeMovie);
    click("Movie");
    int readsWhenAsked = -1;
    auto* bar = widget<QProgressBar>("transferprogress");
    const QMetaObject::Connection progress =
        connect(bar, &QProgressBar::valueChanged, bar, [this, &readsWhenAsked] {
            if (readsWhenAsked >= 0)
                return;
            readsWhenAsked = heron_->movieReads();
            QTimer::singleShot(0, [] { Form1->close(); });
        });
    click("Movie");
    disconnect(progress);
    QCOMPARE(readsWhenAsked, 1);
    QCOMPARE(heron_->movieReads(), 3);
    QVERIFY(!heron_->movieReadAbandoned());
    const std::vector<heron_sim::MadeFile> made = heron_->madeFiles();
    QCOMPARE(made.size(), size_t{1});
    QVERIFY(holdsTheCamerasBytes(QStringLiteral("MovieData001.mov"), made[0]));
    QVERIFY(!heron_->holdsItem(made[0].id));
    verifyModuleClosedLast(*heron_);
}

void HeronCloseTest::closeDuringLiveView() {
    QVERIFY(closeFromInsideLiveView());
    QCOMPARE(liveViewRunning, 0);
    QCOMPARE(liveViewBlock, nullptr);
    QCOMPARE(heron_->capabilityValue(kCapability_LiveView), int64_t{0});
    verifyModuleClosedLast(*heron_);
}

// A module that answers late keeps the ISO change polling; a close asked for meanwhile is
// answered inside the wait, the change still completes, and the camera is then destroyed
// whole.
void HeronCloseTest::closeDuringCommandPollsLetsTheCommandComplete() {
    const SleepRecorder recorded;
    const int delay = 50;
    heron_->setCompletionDelayPolls(delay);
    auto* iso = widget<QComboBox>("ISO");
    const int chosen = iso->currentIndex() == 0 ? 1 : 0;
    int pollsAtClose = -1;
    QTimer::singleShot(0, [this, &pollsAtClose] {
        pollsAtClose = pollsSinceLastSet(*heron_);
        Form1->close();
    });
    heron_->clearCommandLog();
    iso->setCurrentIndex(chosen);
    QVERIFY(pollsAtClose >= 0);
    QVERIFY(pollsAtClose < delay);
    QCOMPARE(heron_->capabilityValue(kCapability_Iso), int64_t{chosen});
    verifyModuleClosedLast(*heron_);
}

CAMERA_REMOTE_TEST_MAIN(HeronCloseTest)
#include "heron_close_test.moc"
