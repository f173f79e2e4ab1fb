/*
 * Wraps one QCommandLineParser through the program's start. answerInformationRequest parses the
 * raw arguments for --help and --version before any application object exists.
 * rejectUnknownArguments parses again what the application left, and the other readers query that
 * last parse. Help and version text go to standard output with exit code 0; errors go to standard
 * error, prefixed with the program name, with exit code 1. An empty optional from any of the four
 * readers means carry on.
 */
#include "command_line.h"

#include "desktop_start.h"
#include "heron/module_loader.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"

#include <QCommandLineOption>
#include <QDir>
#include <QList>

namespace {

// Long option names are stored without dashes; refuse adds the "--" when it names one.
constexpr char kProgramName[] = "camera-remote";
constexpr char kHelpOption[] = "help";
constexpr char kVersionOption[] = "version";
constexpr char kApiOption[] = "api";
constexpr char kHeadlessOption[] = "headless";
constexpr char kAllowRemoteOption[] = "api-allow-remote";
constexpr char kFolderOption[] = "folder";
constexpr char kTemplateOption[] = "name-template";
constexpr char kDesktopOption[] = "desktop";

// Every option the program knows, in the order --help lists them.
QList<QCommandLineOption> programOptions() {
    // Each entry holds the names, the description and, for options that take a value, the value's
    // name shown in the help. "h" and "v" add the single-letter forms.
    return {
        {{"h", kHelpOption}, "Shows this help and ends."},
        {{"v", kVersionOption}, "Shows the program's version and ends."},
        {kApiOption,
         "Starts the remote API (HTTP, WebSocket, the web remote at /) on PORT, on the loopback "
         "address unless ADDRESS is given.",
         "[ADDRESS:]PORT"},
        {kHeadlessOption,
         "Runs without any window and without a display: the cameras and the remote API only "
         "(on 127.0.0.1:8765 unless --api tells otherwise). Ends on SIGTERM or Ctrl+C."},
        {kAllowRemoteOption,
         "Lets the API listen on an address that other machines reach (every address when "
         "--api names none)."},
        {kFolderOption,
         "Writes pictures and movies into the folder DIR, for this run (default: the folder "
         "chosen in the Session dialog, else the working directory).",
         "DIR"},
        {kTemplateOption,
         "Names pictures and movies by TEMPLATE, for this run: text and {camera}, {original}, "
         "{n} or {n:4}, {date}, {time}, {session}; '/' makes subfolders; the extension is "
         "added. Empty: the cameras' own names.",
         "TEMPLATE"},
        {kDesktopOption,
         "Started from the desktop's menu (the desktop entry passes it): pictures and movies go "
         "into 'Camera Remote Control' in the Pictures folder, unless a session folder is "
         "chosen or --folder given; the Heron module's questions get their safe answer."},
    };
}

struct EnvironmentVariable {
    const char* name;
    const char* meaning;
};

// The simulated cameras' settings, as their libraries read them at start.
constexpr EnvironmentVariable kSimulationVariables[] = {
    {"KESTREL_SIM_CAMERAS", "connected Kestrel cameras: 0, 1 or 2 (default 1)"},
    {"KESTREL_SIM_TIME_FACTOR", "scales the Kestrel delays, 0 for none (default 1)"},
    {"KESTREL_SIM_BATTERY", "Kestrel battery in percent, or AC (default 75)"},
    {"HERON_SIM_CAMERAS", "connected Heron cameras: 0, 1 or 2 (default 1)"},
    {"HERON_SIM_TIME_FACTOR", "scales the Heron delays, 0 for none (default 1)"},
    {"HERON_SIM_BATTERY", "Heron battery in percent, or AC (default 75)"},
};

// Only describes the search for --help; installedModuleFolder supplies the second place named.
QString moduleSearchText() {
    return QStringLiteral("Heron module:\n"
                          "  The Heron camera module (a file ending in .hmd) is looked for in the\n"
                          "  working directory first, then in %1;\n"
                          "  a module in the working directory wins.\n")
        .arg(QString::fromStdString(installedModuleFolder));
}

QString simulationVariablesText() {
    QString text = QStringLiteral("Simulated cameras (environment variables):\n");
    // The field width of -23 pads each name on the right so the meanings line up in one column; a
    // 17-character name gets six spaces.
    for (const EnvironmentVariable& variable : kSimulationVariables)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(variable.name), -23)
                    .arg(QLatin1String(variable.meaning));
    return text;
}

// Qt's help begins with a usage line naming the program as it was started; ours names it as
// installed.
QString withOwnUsageLine(const QString& parserHelp) {
    // section from index 1 keeps everything after the parser's first line, so only its usage line
    // is replaced.
    return QStringLiteral("Usage: %1 [options]\n").arg(QLatin1String(kProgramName)) +
           parserHelp.section(QLatin1Char('\n'), 1);
}

} // namespace

CommandLine::CommandLine() {
    parser_.setApplicationDescription(
        QStringLiteral("Remotely controls Kestrel and Heron cameras connected to the PC."));
    // ParseAsLongOptions makes a single-dash word such as -help act as --help instead of being
    // split into single letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOptions(programOptions());
}

QStringList CommandLine::fromMain(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<int> CommandLine::answerInformationRequest(const QStringList& arguments) {
    // The parse result is not checked here: options the toolkit takes would count as unknown at
    // this point, and rejectUnknownArguments judges them later.
    parser_.parse(arguments);
    // --version wins when both it and --help are given.
    if (parser_.isSet(QLatin1String(kVersionOption)))
        platform::stdPrintf("%s", qPrintable(versionText()));
    else if (parser_.isSet(QLatin1String(kHelpOption)))
        platform::stdPrintf("%s", qPrintable(helpText()));
    else
        return std::nullopt;
    // Reached only after printing, so the program ends with success.
    return 0;
}

std::optional<int> CommandLine::rejectUnknownArguments(const QStringList& arguments) {
    QString error;
    // This second parse replaces the first, so headless, readApiAddress and the other readers see
    // these arguments.
    if (!parser_.parse(arguments))
        error = parser_.errorText();
    else if (!parser_.positionalArguments().isEmpty())
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().first());
    else
        return std::nullopt;
    platform::debugPrintf("%s: %s\n", kProgramName, qPrintable(error));
    return 1;
}

bool CommandLine::headless() const {
    return parser_.isSet(QLatin1String(kHeadlessOption));
}

std::optional<int> CommandLine::readApiAddress(std::optional<remote::ApiAddress>& address) {
    // Cleared first, so a refusal, or no API being asked for, leaves it empty.
    address.reset();
    const bool allowRemote = parser_.isSet(QLatin1String(kAllowRemoteOption));
    if (parser_.isSet(QLatin1String(kApiOption))) {
        // The parse gives either the address or the error text to name. The allow-remote flag goes
        // with it.
        const auto parsed = remote::parseApiAddress(parser_.value(kApiOption), allowRemote);
        if (const QString* error = std::get_if<QString>(&parsed))
            return refuse(kApiOption, error->toStdString());
        address = std::get<remote::ApiAddress>(parsed);
    } else if (headless()) {
        address = remote::ApiAddress{allowRemote ? QHostAddress(QHostAddress::Any)
                                                 : QHostAddress(QHostAddress::LocalHost),
                                     remote::kDefaultApiPort};
    }
    // For example, --headless with --api-allow-remote listens on every address, which is not
    // loopback, so the warning is printed.
    if (address && allowRemote && !address->address.isLoopback())
        platform::debugPrintf("%s: warning: the remote API answers other machines on %s; "
                              "whoever has its token controls the cameras\n",
                              kProgramName, qPrintable(address->address.toString()));
    return std::nullopt;
}

std::optional<int> CommandLine::applySessionOptions(naming::Session& session) {
    if (parser_.isSet(QLatin1String(kFolderOption))) {
        // A relative folder is resolved against the working directory and cleaned, so
        // "shots/../out" becomes the working directory's "out".
        const QString folder =
            QDir::cleanPath(QDir::current().absoluteFilePath(parser_.value(kFolderOption)));
        const std::string problem = naming::folderProblem(folder.toStdString());
        // An empty problem text means the folder is accepted; otherwise the text is the reason
        // printed.
        if (!problem.empty())
            return refuse(kFolderOption, problem);
        session.folder = folder.toStdString();
    }
    if (parser_.isSet(QLatin1String(kTemplateOption))) {
        const std::string text = parser_.value(kTemplateOption).toStdString();
        std::string error;
        session.nameTemplate = naming::FileNameTemplate::parse(text, error);
        // An empty text that gives no template leaves the session without one, which the help
        // describes as the cameras' own names; only a non-empty text that fails to parse is
        // refused.
        if (!session.nameTemplate && !text.empty())
            return refuse(kTemplateOption, error);
    }
    // Runs after --folder so that a given folder is kept, because useDesktopPicturesFolder fills
    // only an empty one.
    if (desktopStart())
        useDesktopPicturesFolder(session);
    return std::nullopt;
}

bool CommandLine::desktopStart() const {
    return parser_.isSet(QLatin1String(kDesktopOption));
}

// Always returns 1, so callers can return it directly as the exit code.
int CommandLine::refuse(const char* option, const std::string& problem) {
    platform::debugPrintf("%s: --%s refused: %s\n", kProgramName, option, problem.c_str());
    return 1;
}

QString CommandLine::helpText() const {
    // A newline is added between sections: usage and options, the module search, then the
    // simulation variables.
    return withOwnUsageLine(parser_.helpText()) + QLatin1Char('\n') + moduleSearchText() +
           QLatin1Char('\n') + simulationVariablesText();
}

QString CommandLine::versionText() {
    // The program name, a space, the CAMERA_REMOTE_VERSION macro's text and a newline.
    return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName),
                                         QStringLiteral(CAMERA_REMOTE_VERSION));
}
