// The sequence's camera in the program: the active camera through the command layer's guarded
// requests, so that a sequence never starts camera work while another command runs or a
// camera wait dispatches ("camera busy" then). Each picture to the PC goes the way of "To
// File". UI thread only.
#pragma once

#include "sequence_camera.h"

namespace control {

class CameraControl;

class ControlSequenceCamera : public SequenceCamera {
  public:
    explicit ControlSequenceCamera(CameraControl& control) : control_(control) {}

    CameraAnswer limits(ShotTarget target, SequenceLimits& limits) override;
    QString cameraName() override;
    QString pictureFolder() override;
    ShotAnswer shoot(ShotTarget target) override;
    CameraAnswer readExposure(int& thirds) override;
    CameraAnswer setExposure(int thirds) override;
    std::unique_ptr<Hold> hold() override;

  private:
    CameraAnswer refusal() const;

    CameraControl& control_;
};

} // namespace control
