#include "headless_program.h"

#include "control/camera_control.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/termination_signals.h"
#include "remote_startup.h"

#include <QCoreApplication>

namespace {

constexpr int kFailureExitCode = 1;

} // namespace

// A signal closes the cameras as the window's close does: the waits of a command in progress
// end (its complete files stay), then the event loop; the streams and connections close before
// the camera goes.
int runHeadless(QCoreApplication& application, const remote::ApiAddress& address) {
    control::CameraControl control;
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
