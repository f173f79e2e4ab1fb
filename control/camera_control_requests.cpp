// The guarded way in, for the remote API and sequences: a request while another command runs
// is refused at once, never queued. Live view and the movie run through the window when there
// is one, as its clicks would run them.
#include "camera_control.h"
#include "frame_loop.h"
#include "platform/message_loop.h"
#include "window_host.h"

namespace control {

namespace {

using Outcome = CommandResult::Outcome;

} // namespace

// Builds a result for a command answered without running it here. Its make is whichever camera is
// active when it is built.
CommandResult CameraControl::answer(Command which, Outcome outcome, const QString& text) {
    CommandResult result;
    result.command = which;
    result.make = activeMake();
    result.outcome = outcome;
    result.error = text;
    return result;
}

// A command runs, or a wait for a camera dispatches only what keeps the windows painting (a
// request that arrives then would start camera work inside that wait).
bool CameraControl::refusesRequests() const {
    return busy() || platform::restrictedDispatchActive();
}

// Closing is tested before busy, so a closing program answers Closed even while a command runs.
CommandResult CameraControl::request(Command which) {
    if (closing())
        return answer(which, Outcome::Closed, QStringLiteral("closing"));
    if (refusesRequests())
        return answer(which, Outcome::Busy, QStringLiteral("camera busy"));
    switch (which) {
    case Command::TakePicture:
        return takePicture();
    case Command::TakePictureToFile:
        return takePictureToFile();
    case Command::TakePictureToCard:
        return takePictureToCard();
    case Command::Both:
        // With one camera or none this is Invalid, not Busy.
        if (cameraCount() != 2)
            return answer(which, Outcome::Invalid, QStringLiteral("two cameras needed"));
        return takeBoth();
    case Command::AutoFocus:
        return autoFocus();
    case Command::LiveViewOn:
    case Command::LiveViewOff:
        return requestLiveView(which == Command::LiveViewOn);
    case Command::MovieStart:
    case Command::MovieStop:
        return requestMovie(which == Command::MovieStart);
    // These three take a value or come from elsewhere. They fall through to Invalid, as any value
    // outside the switch would.
    case Command::SwitchCamera:
    case Command::ChangeSetting:
    case Command::BodyShot:
        break;
    }
    return answer(which, Outcome::Invalid, QStringLiteral("not a command without a value"));
}

CommandResult CameraControl::requestSetting(Setting setting, int position) {
    if (closing())
        return answer(Command::ChangeSetting, Outcome::Closed, QStringLiteral("closing"));
    if (refusesRequests())
        return answer(Command::ChangeSetting, Outcome::Busy, QStringLiteral("camera busy"));
    if (!settingAvailable(setting))
        return answer(Command::ChangeSetting, Outcome::Invalid,
                      QStringLiteral("not a setting of this camera"));
    // Checked against the list the camera gives now. For Quality, choices also refreshes the
    // stored names that select reads to set the images per shot.
    if (position < 0 || position >= choices(setting).names.size())
        return answer(Command::ChangeSetting, Outcome::Invalid, QStringLiteral("no such entry"));
    select(setting, position);
    return answer(Command::ChangeSetting, Outcome::Done, QString());
}

CommandResult CameraControl::requestSettingValue(Setting setting, const QString& value) {
    if (closing())
        return answer(Command::ChangeSetting, Outcome::Closed, QStringLiteral("closing"));
    if (refusesRequests())
        return answer(Command::ChangeSetting, Outcome::Busy, QStringLiteral("camera busy"));
    if (!settingAvailable(setting))
        return answer(Command::ChangeSetting, Outcome::Invalid,
                      QStringLiteral("not a setting of this camera"));
    // indexOf matches whole entries, case-sensitively; a value not in the list gives -1.
    const int position = static_cast<int>(choices(setting).names.indexOf(value));
    if (position < 0)
        return answer(Command::ChangeSetting, Outcome::Invalid,
                      QStringLiteral("not in the camera's list"));
    // requestSetting repeats the checks and reads the list again before selecting.
    return requestSetting(setting, position);
}

CommandResult CameraControl::requestSwitch(Make make) {
    if (closing())
        return answer(Command::SwitchCamera, Outcome::Closed, QStringLiteral("closing"));
    // Both names a pair of cameras, so it is never a switch target.
    if (!present(make) || make == Make::Both)
        return answer(Command::SwitchCamera, Outcome::Invalid, QStringLiteral("no such camera"));
    // Asking for the camera already active is Done even while busy, because this test comes before
    // the busy check.
    if (activeMake() == make)
        return answer(Command::SwitchCamera, Outcome::Done, QString());
    if (refusesRequests() || movieRecording())
        return answer(Command::SwitchCamera, Outcome::Busy, QStringLiteral("camera busy"));
    switchCamera(make);
    // Without a window, the current entry of each available setting is read from the newly active
    // camera and passed back to it.
    if (host_ == nullptr)
        applyCurrentSettings();
    return answer(Command::SwitchCamera, Outcome::Done, QString());
}

// Without a window live view runs in the command layer's own frame loop.
CommandResult CameraControl::requestLiveView(bool on) {
    const Command which = on ? Command::LiveViewOn : Command::LiveViewOff;
    // Work is done only on a change; asking for the state that already holds is Done.
    if (liveViewRunning() != on) {
        if (host_ != nullptr && on)
            host_->startLiveView();
        else if (host_ != nullptr)
            host_->stopLiveView();
        else if (on) {
            reportBattery();
            liveViewOn();
            frameLoop_->start();
        } else {
            reportBattery();
            liveViewOff();
        }
    }
    // The state is read again. A window that did not switch, or a closing camera on which
    // liveViewOn returned early, leaves it unchanged and gives Failed.
    if (liveViewRunning() != on)
        return answer(which, Outcome::Failed, QStringLiteral("live view not switched"));
    return answer(which, Outcome::Done, QString());
}

// Without a window the movie has no automatic stop.
CommandResult CameraControl::requestMovie(bool start) {
    const Command which = start ? Command::MovieStart : Command::MovieStop;
    // Unlike live view, asking for the state that already holds is Invalid, with a text that says
    // which.
    if (movieRecording() == start)
        return answer(which, Outcome::Invalid,
                      start ? QStringLiteral("a movie records already")
                            : QStringLiteral("no movie records"));
    if (host_ != nullptr)
        return hostedResult(which, [this, start] {
            if (start)
                host_->startMovie();
            else
                host_->stopMovie();
        });
    reportBattery();
    // Without a window, the stop waits at most movieTransferLimitMs for the movie's file.
    return start ? startMovie() : stopMovie(movieTransferLimitMs);
}

// The result of the command that run starts through the window: the first of its kind to
// finish meanwhile.
CommandResult CameraControl::hostedResult(Command which, const std::function<void()>& run) {
    // Stays Failed unless a matching commandFinished arrives while run executes.
    CommandResult result =
        answer(which, Outcome::Failed, QStringLiteral("not carried out by the window"));
    bool finished = false;
    // The handler writes to these locals by reference, so the connection is dropped before they go
    // out of scope.
    const QMetaObject::Connection connection =
        connect(this, &CameraControl::commandFinished, this,
                [&result, &finished, which](const CommandResult& done) {
                    // Later results, and those of other commands, leave the kept result untouched.
                    if (finished || done.command != which)
                        return;
                    result = done;
                    finished = true;
                });
    run();
    disconnect(connection);
    // Closed replaces Failed only when nothing finished and the program is closing.
    if (!finished && closing())
        result.outcome = Outcome::Closed;
    return result;
}

} // namespace control
