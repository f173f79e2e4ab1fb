/*
 * Builds both windows inside runHandler. It stops with exit code 1 when no camera was found or the
 * remote API cannot start. Otherwise it restores the remembered window state, shows the main
 * window and runs the event loop, then stores the window state again.
 */
#include "program.h"

#include "exception_display.h"
#include "remote_startup.h"
#include "session_panel.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"
#include "window_settings.h"

#include <QApplication>
#include <memory>

namespace {

constexpr int kFailureExitCode = 1;

} // namespace

int runProgram(QApplication& application, ProgramSettings& settings, naming::Session session,
               const std::optional<remote::ApiAddress>& api) {
    int exitCode = 0;
    // The lambda reports its outcome only through exitCode. Each early return sets it to 1 first,
    // so the windows are destroyed without ever being shown.
    runHandler([&application, &settings, &session, &api, &exitCode] {
        const auto mainWindow = std::make_unique<TForm1>();
        const auto liveViewWindow = std::make_unique<TForm2>();
        // Without a camera the construction has shown "Camera lookup failure": the
        // program ends without showing its windows.
        if (!mainWindow->cameraFound()) {
            exitCode = kFailureExitCode;
            return;
        }
        mainWindow->session().begin(&settings, std::move(session));
        mainWindow->rememberSequencesIn(&settings);
        mainWindow->restoreState(rememberedWindowState(settings));
        // The server goes before the window and its command layer.
        std::unique_ptr<remote::ApiServer> server;
        if (api) {
            server = startRemoteApi(mainWindow->cameraControl(), *api);
            if (server == nullptr) {
                exitCode = kFailureExitCode;
                return;
            }
            mainWindow->showRemoteAccess(remoteAccessText(*server));
        }
        liveViewWindow->rememberAidsIn(&settings);
        mainWindow->show();
        application.exec();
        // This runs only after exec returns, so the state kept is the main window's state at the
        // end of the event loop.
        rememberWindowState(settings, mainWindow->stateToRemember());
    });
    return exitCode;
}
