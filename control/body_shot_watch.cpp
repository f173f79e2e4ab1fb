#include "body_shot_watch.h"

#include "camera_control.h"
#include "platform/message_loop.h"

namespace control {

BodyShotWatch::BodyShotWatch(CameraControl& control) : QObject(&control), control_(control) {
    connect(&control_, &CameraControl::idle, this, &BodyShotWatch::check);
    connect(&poll_, &QTimer::timeout, this, &BodyShotWatch::check);
    poll_.setInterval(kPollMs);
    if (control_.present(Make::Heron))
        poll_.start();
    check();
}

// Free between commands; during live view the window's frame loop holds the camera between
// its frames, which is free too.
bool BodyShotWatch::cameraFree() const {
    const int loopUses = control_.liveViewRunning() ? 1 : 0;
    return !control_.busy() && !control_.closing() && !platform::restrictedDispatchActive() &&
           control_.lifetime().usesInProgress() <= loopUses;
}

void BodyShotWatch::check() {
    for (Make make : {Make::Kestrel, Make::Heron}) {
        if (!cameraFree())
            return;
        if (control_.present(make) && control_.bodyShotsWaiting(make))
            control_.fetchBodyShots(make);
    }
}

} // namespace control
