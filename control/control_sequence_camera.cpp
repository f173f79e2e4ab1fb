#include "control_sequence_camera.h"

#include "camera_control.h"

namespace control {

namespace {

using namespace std::chrono_literals;

// The shortest time from one shutter to the next at a real camera's timing: a Kestrel shot's
// files come 0.3 s after its shutter, a Heron shot's pictures are fetched after 0.8 s.
std::chrono::milliseconds shortestShot(Make make, ShotTarget target) {
    if (make == Make::Heron)
        return target == ShotTarget::Pc ? 1500ms : 700ms;
    return target == ShotTarget::Pc ? 500ms : 200ms;
}

class CameraHold : public SequenceCamera::Hold {
  public:
    explicit CameraHold(CameraLifetime& lifetime) : use_(lifetime) {}

  private:
    CameraUse use_;
};

CameraAnswer answerOf(CommandResult::Outcome outcome) {
    switch (outcome) {
    case CommandResult::Outcome::Done:
        return CameraAnswer::Done;
    case CommandResult::Outcome::Busy:
        return CameraAnswer::Busy;
    case CommandResult::Outcome::Closed:
        return CameraAnswer::Closed;
    case CommandResult::Outcome::Failed:
    case CommandResult::Outcome::Invalid:
        break;
    }
    return CameraAnswer::Failed;
}

} // namespace

CameraAnswer ControlSequenceCamera::refusal() const {
    if (control_.closing() || control_.activeMake() == Make::None)
        return CameraAnswer::Closed;
    return control_.refusesRequests() ? CameraAnswer::Busy : CameraAnswer::Done;
}

CameraAnswer ControlSequenceCamera::limits(ShotTarget target, SequenceLimits& limits) {
    const CameraAnswer answer = refusal();
    if (answer != CameraAnswer::Done)
        return answer;
    limits.exposure = control_.exposureSteps();
    limits.shortestShot = shortestShot(control_.activeMake(), target);
    return CameraAnswer::Done;
}

QString ControlSequenceCamera::cameraName() {
    return control_.modelName(control_.activeMake());
}

QString ControlSequenceCamera::pictureFolder() {
    return QString::fromStdString(control_.sessionFolder().string());
}

// A camera that refused the shot because it could not shoot then (a movie recording, say) is
// busy rather than failed.
ShotAnswer ControlSequenceCamera::shoot(ShotTarget target) {
    const CommandResult result = control_.request(
        target == ShotTarget::Pc ? Command::TakePictureToFile : Command::TakePictureToCard);
    ShotAnswer shot{answerOf(result.outcome), result.error, result.files};
    if (result.outcome == CommandResult::Outcome::Failed && control_.lastShotRefusedBusy())
        shot.answer = CameraAnswer::Busy;
    return shot;
}

CameraAnswer ControlSequenceCamera::readExposure(int& thirds) {
    const CameraAnswer answer = refusal();
    if (answer != CameraAnswer::Done)
        return answer;
    const ExposureSteps steps = control_.exposureSteps();
    if (!steps.known())
        return CameraAnswer::Failed;
    thirds = steps.currentThirds();
    return CameraAnswer::Done;
}

// While the program closes the compensation goes back to the camera directly: the last work
// before the camera goes.
CameraAnswer ControlSequenceCamera::setExposure(int thirds) {
    if (control_.closing())
        return control_.putBackExposure(thirds) ? CameraAnswer::Done : CameraAnswer::Failed;
    const CameraAnswer answer = refusal();
    if (answer != CameraAnswer::Done)
        return answer;
    return control_.setExposure(thirds) ? CameraAnswer::Done : CameraAnswer::Failed;
}

std::unique_ptr<SequenceCamera::Hold> ControlSequenceCamera::hold() {
    return std::make_unique<CameraHold>(control_.lifetime());
}

} // namespace control
