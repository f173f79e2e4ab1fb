// The exposure compensation: the active camera's steps in thirds of an EV, a step chosen by its
// value and checked, and the step put back while the program closes.
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "platform/message_loop.h"

#include <optional>

namespace control {

namespace {

ExposureSteps listedSteps(Camera& camera) {
    camera.listExposure();
    ExposureSteps steps;
    for (int32_t position = 0; position < camera.getExposureCount(); ++position)
        steps.thirds << camera.getExposureStep(position);
    const int32_t current = camera.getExposureIndex() - 1;
    steps.current = current < steps.thirds.size() ? current : -1;
    return steps;
}

// Chooses the step and reads the steps again: its position when the camera has it in force.
std::optional<int> chooseStep(Camera& camera, int thirds) {
    const auto position = static_cast<int>(listedSteps(camera).thirds.indexOf(thirds));
    if (position < 0)
        return std::nullopt;
    camera.setExposure(position);
    const ExposureSteps after = listedSteps(camera);
    if (!after.known() || after.currentThirds() != thirds)
        return std::nullopt;
    return after.current;
}

} // namespace

ExposureSteps CameraControl::exposureSteps() {
    const CameraUse use(lifetime_);
    if (!use || activeMake() == Make::None)
        return {};
    return listedSteps(*theCamera);
}

bool CameraControl::setExposure(int thirds) {
    const CameraUse use(lifetime_);
    if (!use || activeMake() == Make::None)
        return false;
    const std::optional<int> position = chooseStep(*theCamera, thirds);
    if (position)
        emit settingSelected(Setting::Exposure, *position);
    return position.has_value();
}

bool CameraControl::putBackExposure(int thirds) {
    if (theCamera == nullptr || lifetime_.destroyed() || activeMake() == Make::None ||
        platform::restrictedDispatchActive())
        return false;
    return chooseStep(*theCamera, thirds).has_value();
}

} // namespace control
