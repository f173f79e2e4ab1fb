// Watches the cameras for pictures taken with their own shutter buttons and has the command
// layer fetch them between commands: at once when a Kestrel camera announces one, when the
// last command has ended, and by asking a Heron camera every kPollMs while nothing else uses
// it, from its start on (what a camera holds then is not new). Never inside another command's wait:
// a check that comes then does nothing, and the command's end checks again. UI thread only.
#pragma once

#include <QObject>
#include <QTimer>

namespace control {

class CameraControl;

class BodyShotWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kPollMs = 300;

    explicit BodyShotWatch(CameraControl& control);

    // Fetches what waits, when the camera is free.
    void check();

  private:
    bool cameraFree() const;

    CameraControl& control_;
    QTimer poll_;
};

} // namespace control
