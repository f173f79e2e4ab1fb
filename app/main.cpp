#include "camera_remote_application.h"
#include "command_line.h"
#include "desktop_start.h"
#include "headless_program.h"
#include "program.h"
#include "program_settings.h"
#include "session_settings.h"

#include <QCoreApplication>
#include <optional>

namespace {

// The remembered session, with the command line's folder and template for this run (the
// settings keep theirs); the API's address when one is asked for.
struct RunChoices {
    naming::Session session;
    std::optional<remote::ApiAddress> api;
};

std::optional<int> readRunChoices(const QCoreApplication& application, CommandLine& commandLine,
                                  const ProgramSettings& settings, RunChoices& choices) {
    if (const std::optional<int> exitCode =
            commandLine.rejectUnknownArguments(application.arguments()))
        return exitCode;
    choices.session = rememberedSession(settings);
    if (const std::optional<int> exitCode = commandLine.applySessionOptions(choices.session))
        return exitCode;
    return commandLine.readApiAddress(choices.api);
}

// Without a window no display is needed: a core application object only.
int runWithoutWindow(int argc, char** argv, CommandLine& commandLine) {
    QCoreApplication application(argc, argv);
    const ProgramSettings settings;
    RunChoices choices;
    if (const std::optional<int> exitCode =
            readRunChoices(application, commandLine, settings, choices))
        return *exitCode;
    return runHeadless(application, std::move(choices.session), *choices.api);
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
    ProgramSettings settings;
    RunChoices choices;
    if (const std::optional<int> exitCode =
            readRunChoices(application, commandLine, settings, choices))
        return *exitCode;
    if (commandLine.desktopStart())
        answerQuestionsWithoutConsole();
    return runProgram(application, settings, std::move(choices.session), choices.api);
}
