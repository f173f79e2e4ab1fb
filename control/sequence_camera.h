// What a sequence asks of the camera: where its pictures go, a shot, the exposure compensation read
// and set, what the camera can do, and a hold that keeps the camera while a slot's work (a
// compensation to put back included) is under way. Each answer says whether the camera did it, was
// busy (another command ran, or the camera could not shoot then), failed, or went with the
// program's close.
#pragma once

#include "command_types.h"
#include "sequence_plan.h"
#include "sequence_request.h"

#include <QList>
#include <QString>
#include <memory>

namespace control {

enum class CameraAnswer { Done, Busy, Failed, Closed };

struct ShotAnswer {
    CameraAnswer answer = CameraAnswer::Done;
    // Why the camera did not take it.
    QString reason;
    // The files on the PC.
    QList<SavedFile> files;
};

class SequenceCamera {
  public:
    // Keeps the camera from going with the program's close while it lives.
    class Hold {
      public:
        virtual ~Hold() = default;
    };

    virtual ~SequenceCamera() = default;

    virtual CameraAnswer limits(ShotTarget target, SequenceLimits& limits) = 0;
    virtual QString cameraName() = 0;
    // The folder the pictures on the PC go to (the session's); empty: the working directory.
    virtual QString pictureFolder() = 0;
    virtual ShotAnswer shoot(ShotTarget target) = 0;
    // In thirds of an EV.
    virtual CameraAnswer readExposure(int& thirds) = 0;
    // Also while the program closes, as long as the camera is held.
    virtual CameraAnswer setExposure(int thirds) = 0;
    virtual std::unique_ptr<Hold> hold() = 0;

  protected:
    SequenceCamera() = default;
    SequenceCamera(const SequenceCamera&) = default;
    SequenceCamera& operator=(const SequenceCamera&) = default;
};

} // namespace control
