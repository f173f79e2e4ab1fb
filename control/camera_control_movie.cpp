// Movie recording: the start, and the stop with its wait for the movie's file.
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "saved_files.h"
#include "state/shared_state.h"

#include <QElapsedTimer>
#include <algorithm>

namespace control {

CommandResult CameraControl::startMovie() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::MovieStart);
    CommandResult result = begin(Command::MovieStart, activeMake());
    theCamera->startMovie();
    ::movieRecording = 1;
    emit transferProgress(0);
    emit movieStarted();
    return finish(result);
}

// Stops the camera (and live view with it), then waits until the movie has arrived on the
// PC; "transfer error" when it did not (the movie then stays on the camera card).
CommandResult CameraControl::stopMovie(int transferLimitMs) {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::MovieStop);
    CommandResult result = begin(Command::MovieStop, activeMake());
    forgetSavedFileNames();
    theCamera->stopMovie();
    if (::liveViewRunning)
        liveViewOff();
    ::movieRecording = 0;
    emit movieStopped();
    const bool arrived = waitForMovieTransfer(use, transferLimitMs);
    if (!use)
        return closed(result);
    if (!arrived)
        return fail(result, QStringLiteral("transfer error"));
    addFiles(result, savedFiles(result.make, 1, sessionFolder()));
    return finish(result);
}

// Dispatches messages until the movie's transfer is done; false when it failed, when the
// application quits or the program closes, or when limitMs pass after the stop without the
// transfer ending.
bool CameraControl::waitForMovieTransfer(const CameraUse& use, int limitMs) {
    const platform::PeriodicWake wake(std::clamp(limitMs / 4, 10, 1000));
    QElapsedTimer sinceStop;
    sinceStop.start();
    while (platform::waitMessage()) {
        if (!use)
            return false;
        if (theCamera->getTransferDone())
            return true;
        if (theCamera->getTransferFailed())
            return false;
        if (sinceStop.hasExpired(limitMs)) {
            platform::debugOutput("movie transfer wait timed out\n");
            return false;
        }
    }
    return false;
}

} // namespace control
