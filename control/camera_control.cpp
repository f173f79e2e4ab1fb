// The command layer's cameras: the facade's construction and destruction, the active camera,
// names and battery, the close of the program and the signals every command shares.
#include "camera_control.h"

#include "body_shot_watch.h"
#include "camera/camera.h"
#include "camera_globals.h"
#include "driver_text.h"
#include "control_sequence_camera.h"
#include "frame_loop.h"
#include "platform/message_loop.h"
#include "sequence_engine.h"
#include "state/shared_state.h"
#include "timer_sequence_clock.h"

#include <QPointer>
#include <algorithm>
#include <cstdlib>

namespace control {

namespace {

CameraControl* currentControl = nullptr;

} // namespace

// The lifetime is given destroyCamera to destroy the camera once it is closed and unused, and the
// running-command tracker is given commandsEnded as its callback.
CameraControl::CameraControl(QObject* parent)
    : QObject(parent), lifetime_(&CameraControl::destroyCamera),
      commands_([this] { commandsEnded(); }), frameLoop_(new FrameLoop(*this)),
      sequence_(new SequenceEngine(std::make_unique<TimerSequenceClock>(),
                                   std::make_unique<ControlSequenceCamera>(*this), this)) {
    // Registering these types lets SavedFile and CommandResult travel through queued signal
    // connections.
    qRegisterMetaType<SavedFile>();
    qRegisterMetaType<CommandResult>();
    currentControl = this;
    theCamera = new Camera();
    // fileNamer_ is declared before lifetime_, so it outlives the camera that the destructor
    // destroys, as the facade requires.
    theCamera->useFileNamer(fileNamer_);
    bodyShotWatch_ = new BodyShotWatch(*this);
    // The driver's callback only posts the check, so the watch runs outside the driver's call; the
    // QPointer makes the posted call do nothing once the watch, a child of this object, is gone.
    theCamera->KestrelCamera::bodyShotArrived = [watch = QPointer<BodyShotWatch>(bodyShotWatch_)] {
        platform::postMessage([watch] {
            if (watch != nullptr)
                watch->check();
        });
    };
}

// A sequence's compensation not yet put back goes back before the camera goes.
CameraControl::~CameraControl() {
    // The engine is told first so that it can still put the compensation back while the camera
    // exists; then it is deleted before the camera goes.
    sequence_->programClosed();
    delete sequence_;
    lifetime_.destroy();
    if (currentControl == this)
        currentControl = nullptr;
}

CameraControl* CameraControl::current() {
    return currentControl;
}

// Switches live view off when a close inside a camera wait left it on, releases the last
// live-view frame of either camera, then the camera (the Heron driver closes, then the Kestrel
// SDK terminates).
void CameraControl::destroyCamera() {
    // The null check makes a second call do nothing.
    if (theCamera == nullptr)
        return;
    if (::liveViewRunning) {
        ::liveViewRunning = 0;
        theCamera->liveViewOff();
    }
    // The frame is released through the facade before the facade itself is deleted.
    if (liveViewStreamRef != nullptr) {
        theCamera->releaseKcsRef(liveViewStreamRef);
        liveViewStreamRef = nullptr;
    }
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
    delete theCamera;
    theCamera = nullptr;
}

void CameraControl::close() {
    // Only the first call does anything; later calls return at once.
    if (closing())
        return;
    for (const Make make : {Make::Kestrel, Make::Heron})
        if (present(make))
            emit cameraRemoved(make);
    {
        // The use ends with this block, before lifetime_.close(); when the camera is unusable or a
        // restricted dispatch runs, destroyCamera switches live view off later.
        const CameraUse use(lifetime_);
        if (use && ::liveViewRunning && !platform::restrictedDispatchActive()) {
            ::liveViewRunning = 0;
            theCamera->liveViewOff();
        }
    }
    lifetime_.close();
    sequence_->programClosed();
}

int CameraControl::cameraCount() const {
    return theCamera != nullptr ? theCamera->cameraCount : 0;
}

// Each make counts only when exactly one of its cameras is found; Both needs two in all, as with a
// kestrelCount of 1 and a heronCount of 1.
bool CameraControl::present(Make make) const {
    if (theCamera == nullptr)
        return false;
    if (make == Make::Kestrel)
        return theCamera->kestrelCount == 1;
    if (make == Make::Heron)
        return theCamera->heronCount == 1;
    return make == Make::Both && cameraCount() == 2;
}

Make CameraControl::activeMake() const {
    // Equal flags, both false or both true, leave no single active camera.
    if (theCamera == nullptr || theCamera->heronActive == theCamera->kestrelActive)
        return Make::None;
    return theCamera->heronActive ? Make::Heron : Make::Kestrel;
}

void CameraControl::chooseFirstCamera() {
    // With one camera or none, the flags stay as the drivers set them.
    if (cameraCount() != 2)
        return;
    theCamera->kestrelActive = true;
    theCamera->heronActive = false;
}

QString CameraControl::cameraName() {
    // The facade's name buffer is read at most kFacadeNameLength bytes long.
    return driverText(theCamera->getCameraName(), kFacadeNameLength);
}

QString CameraControl::modelName(Make make) const {
    if (theCamera == nullptr)
        return QString();
    // Each driver's own array size bounds its text.
    if (make == Make::Kestrel)
        return driverText(theCamera->KestrelCamera::cameraName,
                          sizeof theCamera->KestrelCamera::cameraName);
    if (make == Make::Heron)
        return driverText(theCamera->HeronCamera::cameraName,
                          sizeof theCamera->HeronCamera::cameraName);
    return QString();
}

int32_t CameraControl::batteryLevel() {
    return theCamera->batteryLevel();
}

int32_t CameraControl::batteryLevel(Make make) {
    if (make == Make::Kestrel)
        return theCamera->KestrelCamera::batteryLevel();
    if (make == Make::Heron)
        return theCamera->HeronCamera::batteryLevel();
    // Both, None and any other make read as 0.
    return 0;
}

int32_t CameraControl::reportBattery() {
    const int32_t level = theCamera->batteryLevel();
    emit batteryLevelRead(level);
    return level;
}

bool CameraControl::movieRecording() const {
    return ::movieRecording != 0;
}

bool CameraControl::liveViewRunning() const {
    return ::liveViewRunning != 0;
}

void CameraControl::reportTransferProgress(uint32_t percentage) {
    // Values above 100 are clamped, so 130 is sent as 100.
    emit transferProgress(static_cast<int>(std::min<uint32_t>(percentage, 100)));
}

// idle follows from a posted call, so that its receivers start their work outside the
// command's return; it is not signalled when another command has started meanwhile.
void CameraControl::commandsEnded() {
    // Several endings before the posted call runs give a single idle.
    if (idlePending_)
        return;
    idlePending_ = true;
    // The QPointer drops the call when this object was destroyed before the message ran.
    platform::postMessage([control = QPointer<CameraControl>(this)] {
        if (control == nullptr)
            return;
        control->idlePending_ = false;
        if (!control->busy() && !control->closing())
            emit control->idle();
    });
}

CommandResult CameraControl::begin(Command which, Make make) {
    emit commandStarted(which, make);
    CommandResult result;
    result.command = which;
    result.make = make;
    return result;
}

CommandResult CameraControl::finish(CommandResult result) {
    // errorOccurred comes before commandFinished, so both signal a failure.
    if (result.outcome == CommandResult::Outcome::Failed)
        emit errorOccurred(result.command, result.error);
    emit commandFinished(result);
    return result;
}

CommandResult CameraControl::closed(CommandResult result) {
    // No finish here, so nothing is signalled and the result keeps the make that begin set.
    result.outcome = CommandResult::Outcome::Closed;
    return result;
}

CommandResult CameraControl::closed(Command which) {
    // The make stays at its default, since no command began.
    CommandResult result;
    result.command = which;
    return closed(result);
}

CommandResult CameraControl::fail(CommandResult result, const QString& text) {
    result.outcome = CommandResult::Outcome::Failed;
    result.error = text;
    // A failure still passes through finish, so its signals go out.
    return finish(result);
}

} // namespace control
