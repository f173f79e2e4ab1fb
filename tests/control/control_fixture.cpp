/*
 * Implements the ControlTest helpers. One Heron simulator control is attached per process and
 * reset, with the Kestrel simulator and the shared state, before each test. openCameras sets the
 * connected counts before it constructs the CameraControl and chooses the first camera. waitUntil
 * pumps Qt events, insideNextWait queues an action for the next dispatch, and SignalTrail records
 * the control's signals as texts.
 */
#include "control_fixture.h"

#include "control/camera_globals.h"
#include "platform/message_loop.h"
#include "shared_state_reset.h"
#include "state/shared_state.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>

namespace {

constexpr int32_t kRawPlusJpegKestrel = 0x00640013;

} // namespace

heron_sim::Control& ControlTest::heron() {
    // Attached on the first call and kept for the whole process; SetUp checks it is not null
    // before a test uses it.
    static heron_sim::Control* control = heron_sim::attach(HERON_MODULE_PATH);
    return *control;
}

void ControlTest::SetUp() {
    ASSERT_NE(&heron(), nullptr);
    resetCameras();
    std::filesystem::create_symlink(HERON_MODULE_PATH, workDir.path() + "/heron.hmd");
}

// SetUp runs once per test, so tests that open cameras several times call this between openings.
void ControlTest::resetCameras() {
    heron().reset();
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    resetSharedState();
    movieRecording = 0;
    platform::resetQuit();
}

std::unique_ptr<control::CameraControl> ControlTest::openCameras(int kestrel, int heronCameras) {
    kestrel_sim::setConnectedCameras(kestrel);
    heron().setConnectedCameras(heronCameras);
    auto control = std::make_unique<control::CameraControl>();
    control->chooseFirstCamera();
    return control;
}

// The condition is tested before the deadline, so a condition already true returns true without
// dispatching. Each round dispatches for at most 10 ms.
bool ControlTest::waitUntil(const std::function<bool()>& done, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ControlTest::insideNextWait(std::function<void()> action) {
    // A zero-delay timer fires at the first event dispatch after this call. When the next call
    // starts a command whose wait dispatches messages, the action runs inside that wait.
    QTimer::singleShot(0, std::move(action));
}

// An unreadable file gives an empty array, which never equals a real hash.
QByteArray ControlTest::sha256OfFile(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The Kestrel camera is offered a single quality value. The first listed name containing a plus
// sign is selected, and a shot must then yield two images.
void ControlTest::chooseTwoFileQuality(control::CameraControl& control) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kRawPlusJpegKestrel},
                                    kRawPlusJpegKestrel);
    const control::SettingChoices qualities = control.choices(control::Setting::Quality);
    const int twoFiles =
        static_cast<int>(qualities.names.indexOf(QRegularExpression(QStringLiteral(".*\\+.*"))));
    ASSERT_GE(twoFiles, 0);
    control.select(control::Setting::Quality, twoFiles);
    ASSERT_EQ(imagesPerShot, 2);
}

// Each lambda uses control as its context object, so the connections end when the control is
// destroyed.
SignalTrail::SignalTrail(control::CameraControl& control) {
    using control::CameraControl;
    QObject::connect(&control, &CameraControl::commandStarted, &control,
                     [this] { texts << QStringLiteral("started"); });
    QObject::connect(&control, &CameraControl::transferProgress, &control, [this](int percentage) {
        texts << QStringLiteral("progress %1").arg(percentage);
    });
    QObject::connect(&control, &CameraControl::fileSaved, &control,
                     [this](control::Command, const control::SavedFile& file) {
                         texts << QStringLiteral("file ") + file.name;
                     });
    QObject::connect(&control, &CameraControl::errorOccurred, &control,
                     [this](control::Command, const QString& text) { texts << text; });
    QObject::connect(&control, &CameraControl::commandFinished, &control,
                     [this] { texts << QStringLiteral("finished"); });
    QObject::connect(&control, &CameraControl::idle, &control,
                     [this] { texts << QStringLiteral("idle"); });
}
