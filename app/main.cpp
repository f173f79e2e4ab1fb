#include "camera_remote_application.h"
#include "command_line.h"
#include "program.h"
#include "program_settings.h"
#include "session_settings.h"

#include <optional>

int main(int argc, char** argv) {
    CommandLine commandLine;
    // --help and --version are answered before the application object, which needs a display.
    if (const std::optional<int> exitCode =
            commandLine.answerInformationRequest(CommandLine::fromMain(argc, argv)))
        return *exitCode;
    CameraRemoteApplication application(argc, argv);
    if (const std::optional<int> exitCode =
            commandLine.rejectUnknownArguments(application.arguments()))
        return *exitCode;
    // The command line's folder and template hold for this run; the settings keep theirs.
    ProgramSettings settings;
    naming::Session session = rememberedSession(settings);
    if (const std::optional<int> exitCode = commandLine.applySessionOptions(session))
        return *exitCode;
    return runProgram(application, settings, std::move(session));
}
