// The live-view frame loop of a program without a window: one frame after another while live
// view is on, about one frame period of pause when the camera had no frame, and no fetch while
// another operation of the camera is in progress (its nested wait may dispatch this loop's
// timer). UI thread only.
#pragma once

#include <QObject>
#include <QTimer>

namespace control {

class CameraControl;

class FrameLoop : public QObject {
    Q_OBJECT

  public:
    explicit FrameLoop(CameraControl& control);

    // Runs until live view is off.
    void start();
    bool running() const { return timer_.isActive(); }

  private:
    void cycle();

    CameraControl& control_;
    QTimer timer_;
};

} // namespace control
