#include "program.h"

#include "exception_display.h"
#include "session_panel.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QApplication>
#include <memory>

namespace {

constexpr int kNoCameraExitCode = 1;

} // namespace

int runProgram(QApplication& application, ProgramSettings& settings, naming::Session session) {
    int exitCode = 0;
    runHandler([&application, &settings, &session, &exitCode] {
        const auto mainWindow = std::make_unique<TForm1>();
        const auto liveViewWindow = std::make_unique<TForm2>();
        // Without a camera the construction has shown "Camera lookup failure": the
        // program ends without showing its windows.
        if (!mainWindow->cameraFound()) {
            exitCode = kNoCameraExitCode;
            return;
        }
        mainWindow->session().begin(&settings, std::move(session));
        mainWindow->rememberSequencesIn(&settings);
        mainWindow->show();
        application.exec();
    });
    return exitCode;
}
