/*
 * Test helpers that reset the program's global state between tests, attach the simulated Heron
 * module and Kestrel library, build and tear down the two main forms, and drive the event loop
 * from timers. resetProgramState clears sinks, simulators, shared values and the settings file.
 * createWindows and destroyWindows pair around each window test. MessageBoxCloser and
 * InsideLiveView poll on QTimers: one answers modal boxes, the other acts once live view has shown
 * enough frames. useOffscreenScreen and useSettingsFolder only set environment variables, so they
 * matter only before the application object reads them.
 */
#include "app_test_support.h"

#include "heron/module_loader.h"
#include "image_view.h"
#include "kestrel/kestrel_state.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "program_settings.h"
#include "sleep_recorder.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include "shared_state_reset.h"
#include <QAbstractButton>
#include <QApplication>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <optional>

namespace app_test {

namespace {

// Poll interval for modal boxes, in milliseconds.
constexpr int kPollMs = 5;
// InsideLiveView gives up after 20 seconds.
constexpr qint64 kLiveViewLimitMs = 20000;

void resetSharedValues() {
    resetSharedState();
    movieRecording = 0;
    movieTicks = kInitialMovieTicks;
}

// Function-local static, so the capture-less sink lambda can append to it.
std::string& collectedDebugText() {
    static std::string text;
    return text;
}

// Attached at most once per process. It stays null until useHeronModule runs.
heron_sim::Control*& attachedHeron() {
    static heron_sim::Control* control = nullptr;
    return control;
}

// Sleeps return at once, and the clock of the Heron waits moves on by the time slept, so that
// they dispatch and reach their limits alike on a quiet and on a busy machine.
void recordSleeps() {
    // Reset before emplace, so the previous recorder is gone before the new one starts.
    static std::optional<SleepRecorder> recorder;
    recorder.reset();
    recorder.emplace();
}

} // namespace

QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/camera-remote/camera-remote.conf");
}

const std::string& debugText() {
    return collectedDebugText();
}

// Links heron.hmd in the working directory to the built module and attaches on the first call
// only. Later calls return the same control.
heron_sim::Control& useHeronModule() {
    if (attachedHeron() == nullptr) {
        const QString link = QDir::current().filePath(QStringLiteral("heron.hmd"));
        QFile::link(QStringLiteral(HERON_MODULE_PATH), link);
        attachedHeron() = heron_sim::attach(HERON_MODULE_PATH);
    }
    return *attachedHeron();
}

void resetProgramState() {
    if (attachedHeron() != nullptr)
        attachedHeron()->reset();
    collectedDebugText().clear();
    // Debug output is kept for debugText, and standard output is discarded.
    platform::setDebugSink([](std::string_view text) { collectedDebugText() += text; });
    platform::setStdoutSink([](std::string_view) {});
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    platform::resetQuit();
    recordSleeps();
    // Only the working directory's module counts, whatever is installed on the machine.
    installedModuleFolder.clear();
    resetSharedValues();
    // Each test starts with no saved settings.
    QFile::remove(settingsFile());
}

// A separate control from useHeronModule's, attached on the first call. The link is made only when
// missing, and each call resets the module and sets the number of connected Kestrel cameras.
heron_sim::Control& useHeronCamera(int kestrelCameras) {
    static heron_sim::Control* control = heron_sim::attach(HERON_MODULE_PATH);
    const QString link = QDir::current().filePath(QStringLiteral("heron.hmd"));
    if (!QFileInfo::exists(link))
        QFile::link(QStringLiteral(HERON_MODULE_PATH), link);
    control->reset();
    kestrel_sim::setConnectedCameras(kestrelCameras);
    return *control;
}

void createWindows() {
    static std::unique_ptr<ProgramSettings> settings;
    // Replacing the pointer destroys the previous settings. The object lives on after this call
    // because Form2 is handed a pointer to it.
    settings = std::make_unique<ProgramSettings>();
    new TForm1();
    new TForm2();
    Form2->rememberAidsIn(settings.get());
}

void showMainWindow() {
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void destroyWindows() {
    // Form2 is deleted before Form1.
    delete Form2;
    delete Form1;
}

QWidget* Form1Widget() {
    return Form1;
}

void click(const char* name) {
    auto* button = widget<QAbstractButton>(name);
    // On failure, QVERIFY2 returns from this helper only, not from the calling test.
    QVERIFY2(button != nullptr, name);
    button->click();
}

MessageBoxCloser::MessageBoxCloser() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxCloser::poll);
    timer_.start(kPollMs);
}

// Records the box's text and the names of the other windows visible while it is up, then answers
// Ok.
void MessageBoxCloser::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    texts << box->text();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != box && window->isVisible())
            otherVisibleWindows << window->objectName();
    box->done(QMessageBox::Ok);
}

// Starts live view and, once inside it, closes the main window. Returns true only if that ran and
// the camera still existed right after the close.
bool closeFromInsideLiveView() {
    bool cameraRightAfterClose = false;
    InsideLiveView inside([&] {
        Form1->close();
        cameraRightAfterClose = theCamera != nullptr;
    });
    click("LiveView");
    return inside.ran && cameraRightAfterClose;
}

InsideLiveView::InsideLiveView(std::function<void()> action, int framesFirst)
    : action_(std::move(action)), framesFirst_(framesFirst),
      startedMs_(QDateTime::currentMSecsSinceEpoch()) {
    connect(&timer_, &QTimer::timeout, this, &InsideLiveView::poll);
    // A zero interval polls whenever the event loop is idle.
    timer_.start(0);
}

// Counts the frames shown; runs the action once enough have been.
void InsideLiveView::poll() {
    if (QDateTime::currentMSecsSinceEpoch() - startedMs_ > kLiveViewLimitMs) {
        timer_.stop();
        timedOut = true;
        // Clearing the flag lets live view end after a timeout.
        liveViewRunning = 0;
        return;
    }
    if (!liveViewRunning || Form2 == nullptr || Form2->Image1()->image().isNull())
        return;
    // The cache key changes each time the shown image is replaced, so each new key counts as one
    // frame.
    const qint64 key = Form2->Image1()->image().cacheKey();
    if (key != lastKey_) {
        lastKey_ = key;
        ++framesSeen_;
    }
    if (framesSeen_ < framesFirst_)
        return;
    timer_.stop();
    ran = true;
    action_();
}

std::vector<kestrel_sim::Call> callsOf(const std::string& function) {
    std::vector<kestrel_sim::Call> calls;
    for (const kestrel_sim::Call& call : kestrel_sim::callLog())
        if (call.function == function)
            calls.push_back(call);
    return calls;
}

// Position in the Kestrel call log, or -1 if the function was never called.
int firstCallIndex(const std::string& function) {
    const std::vector<kestrel_sim::Call> log = kestrel_sim::callLog();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].function == function)
            return static_cast<int>(i);
    return -1;
}

void useOffscreenScreen(const QString& directory) {
    QSize screen(2560, 1440);
    // CAMERA_REMOTE_TEST_SCREEN as "WxH" overrides the 2560x1440 default. Any other form keeps the
    // default.
    const QStringList given = qEnvironmentVariable("CAMERA_REMOTE_TEST_SCREEN").split(u'x');
    if (given.size() == 2)
        screen = QSize(given[0].toInt(), given[1].toInt());
    const QJsonObject description{{"name", "screen"},
                                  {"x", 0},
                                  {"y", 0},
                                  {"width", screen.width()},
                                  {"height", screen.height()},
                                  {"logicalDpi", 96},
                                  {"logicalBaseDpi", 96},
                                  {"dpr", 1}};
    const QString path = directory + QStringLiteral("/offscreen.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{description}}}).toJson());
    // Qt reads this when the application object is built, so it must be set earlier.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

void useSettingsFolder(const QString& directory) {
    // On Linux, GenericConfigLocation follows XDG_CONFIG_HOME, so settingsFile lands in the given
    // folder.
    qputenv("XDG_CONFIG_HOME", directory.toLocal8Bit());
}

WorkingDirectory::WorkingDirectory() {
    // The heron.hmd links are then made inside this directory.
    QDir::setCurrent(dir_.path());
}

} // namespace app_test
