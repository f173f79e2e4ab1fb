#include "camera_remote_application.h"
#include "command_line.h"
#include "headless_program.h"
#include "program.h"

#include <QCoreApplication>
#include <optional>

namespace {

// Without a window no display is needed: a core application object only.
int runWithoutWindow(int argc, char** argv, CommandLine& commandLine) {
    QCoreApplication application(argc, argv);
    std::optional<remote::ApiAddress> api;
    if (const std::optional<int> exitCode =
            commandLine.rejectUnknownArguments(application.arguments()))
        return *exitCode;
    if (const std::optional<int> exitCode = commandLine.readApiAddress(api))
        return *exitCode;
    return runHeadless(application, *api);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    // --help and --version are answered before the application object, which needs a display.
    if (const std::optional<int> exitCode =
            commandLine.answerInformationRequest(CommandLine::fromMain(argc, argv)))
        return *exitCode;
    if (commandLine.headless())
        return runWithoutWindow(argc, argv, commandLine);
    CameraRemoteApplication application(argc, argv);
    std::optional<remote::ApiAddress> api;
    if (const std::optional<int> exitCode =
            commandLine.rejectUnknownArguments(application.arguments()))
        return *exitCode;
    if (const std::optional<int> exitCode = commandLine.readApiAddress(api))
        return *exitCode;
    return runProgram(application, api);
}
