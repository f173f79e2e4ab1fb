#include "headless_program.h"

#include "control/camera_control.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/termination_signals.h"
#include "remote_startup.h"

#include <QCoreApplication>

namespace {

constexpr int kFailureExitCode = 1;

// The session the files go into; why a file cannot be written goes to standard error, as the
// window's status line shows it (a folder that cannot take files now is told at once).
void beginSession(control::CameraControl& control, naming::Session session) {
    const auto report = [](const std::string& problem) {
        if (!problem.empty())
            platform::debugPrintf("camera-remote: %s\n", problem.c_str());
    };
    report(naming::folderProblem(session.folder));
    control.fileNamer().setListener(report);
    control.fileNamer().setSession(std::move(session));
}

} // namespace

// A signal closes the cameras as the window's close does: the waits of a command in progress
// end (its complete files stay), then the event loop; the streams and connections close before
// the camera goes.
int runHeadless(QCoreApplication& application, naming::Session session,
                const remote::ApiAddress& address) {
    control::CameraControl control;
    beginSession(control, session);
    control.chooseFirstCamera();
    if (control.cameraCount() == 0) {
        platform::debugOutput("Camera lookup failure\n");
        return kFailureExitCode;
    }
    control.applyCurrentSettings();
    const std::unique_ptr<remote::ApiServer> server = startRemoteApi(control, address);
    if (server == nullptr)
        return kFailureExitCode;
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::received, &application,
                     [&application, &control] {
                         control.close();
                         platform::requestQuit();
                         application.quit();
                     });
    application.exec();
    server->close();
    return 0;
}
