// The command line: --help and --version answered before any window, the toolkit's own
// arguments left alone, unknown ones refused once the toolkit has taken its own; the session's
// folder and name template for the run, refused with the reason when they cannot be used; the
// remote API's address from --api and --headless, loopback unless remote clients are allowed.
#include "command_line.h"
#include "heron/module_loader.h"
#include "platform/standard_output.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>

namespace {

// The environment variables that the README's table of simulated cameras names.
QStringList readmeVariables() {
    // README_PATH is fixed at build time. If the README cannot be opened, the list comes back
    // empty and the help test's count of six fails.
    QFile readme(QStringLiteral(README_PATH));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    QStringList names;
    // Matches only table rows whose first cell is a back-quoted name starting with KESTREL_SIM_ or
    // HERON_SIM_. MultilineOption lets ^ match at every line start, and capture 1 drops the back
    // quotes, so a row starting "| `HERON_SIM_X` |" yields HERON_SIM_X.
    const QRegularExpression row(QStringLiteral("^\\| `((KESTREL|HERON)_SIM_\\w+)` \\|"),
                                 QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : row.globalMatch(text))
        names << match.captured(1);
    return names;
}

} // namespace

// Each slot runs with output capture freshly set up by init. The _data slots feed rows to the slot
// of the same name without the suffix.
class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void informationRequests_data();
    void informationRequests();
    void unknownArguments_data();
    void unknownArguments();
    void helpNamesOptionsModuleSearchAndSimulatedCameras();
    void sessionOptions_data();
    void sessionOptions();
    void apiOptions_data();
    void apiOptions();

  private:
    // Text written through the platform's stdout and debug sinks during one test function. init
    // clears it before every test.
    std::string standardOutput_;
    std::string standardError_;
};

void CommandLineTest::init() {
    standardOutput_.clear();
    standardError_.clear();
    // The sinks append to this object's members. Capturing this is fine here because cleanup
    // replaces both sinks before the object goes away.
    platform::setStdoutSink([this](std::string_view text) { standardOutput_ += text; });
    platform::setDebugSink([this](std::string_view text) { standardError_ += text; });
}

void CommandLineTest::cleanup() {
    // Empty functions detach the sinks, so later output no longer reaches this test object.
    platform::setStdoutSink({});
    platform::setDebugSink({});
}

void CommandLineTest::informationRequests_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer"); // "" for none: the program starts
    // The version line is built from CAMERA_REMOTE_VERSION by literal concatenation. The help text
    // comes from a fresh CommandLine, so the test follows whatever helpText produces.
    const QString version = QStringLiteral("camera-remote " CAMERA_REMOTE_VERSION "\n");
    const QString help = CommandLine().helpText();
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << help;
    QTest::newRow("-h") << QStringList{"-h"} << help;
    // --help still counts when it comes after the toolkit's "-platform offscreen" pair.
    QTest::newRow("help after the toolkit's arguments")
        << QStringList{"-platform", "offscreen", "--help"} << help;
    QTest::newRow("toolkit's arguments alone")
        << QStringList{"-platform", "offscreen"} << QString();
    // "-visual" holds the letters v and h but must not be read as bundled -v or -h flags, so
    // nothing is answered.
    QTest::newRow("single-dash word holding v and h")
        << QStringList{"-visual", "-stylesheet"} << QString();
    // answerInformationRequest leaves unknown options alone; refusing them is
    // rejectUnknownArguments' job.
    QTest::newRow("unknown option: judged later") << QStringList{"--bogus"} << QString();
}

void CommandLineTest::informationRequests() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);
    CommandLine commandLine;
    // The program name is put in front as the first argument, as in a real argv.
    const std::optional<int> exitCode =
        commandLine.answerInformationRequest(QStringList{"camera-remote"} + arguments);
    // An answered request exits with 0 and prints only to stdout; otherwise the result is nullopt
    // and the program goes on.
    QCOMPARE(exitCode, answer.isEmpty() ? std::nullopt : std::optional<int>(0));
    QCOMPARE(QString::fromStdString(standardOutput_), answer);
    QCOMPARE(standardError_, std::string());
}

void CommandLineTest::unknownArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // "" when the program starts
    QTest::newRow("none") << QStringList{} << QString();
    // The message drops the leading dashes: "--bogus" is reported as 'bogus', and "-visual" as
    // 'visual'.
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << "camera-remote: Unknown option 'bogus'.\n";
    QTest::newRow("unknown single-dash word")
        << QStringList{"-visual"} << "camera-remote: Unknown option 'visual'.\n";
    // A bare word is no option at all and gets its own "Unexpected argument" message.
    QTest::newRow("file name") << QStringList{"picture.jpg"}
                               << "camera-remote: Unexpected argument 'picture.jpg'.\n";
}

void CommandLineTest::unknownArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    CommandLine commandLine;
    const std::optional<int> exitCode =
        commandLine.rejectUnknownArguments(QStringList{"camera-remote"} + arguments);
    // A refusal exits with 1 and writes only to the debug sink, never to stdout.
    QCOMPARE(exitCode, error.isEmpty() ? std::nullopt : std::optional<int>(1));
    QCOMPARE(QString::fromStdString(standardError_), error);
    QCOMPARE(standardOutput_, std::string());
}

void CommandLineTest::helpNamesOptionsModuleSearchAndSimulatedCameras() {
    const QString help = CommandLine().helpText();
    // On failure QVERIFY2 prints the whole help text.
    QVERIFY2(help.startsWith(QStringLiteral("Usage: camera-remote [options]\n")), qPrintable(help));
    for (const char* option :
         {"-h, --help", "-v, --version", "--folder <DIR>", "--name-template <TEMPLATE>",
          "--api <[ADDRESS:]PORT>", "--headless", "--api-allow-remote"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // The module-search sentence must name installedModuleFolder exactly.
    QVERIFY(help.contains(QStringLiteral("working directory first, then in %1;\n  a module in the "
                                         "working directory wins.")
                              .arg(QString::fromStdString(installedModuleFolder))));
    const QStringList variables = readmeVariables();
    // The README table must list exactly six variables. Each one must start a help line indented
    // by two spaces and followed by a space.
    QCOMPARE(variables.size(), 6);
    for (const QString& variable : variables)
        QVERIFY2(help.contains(QStringLiteral("\n  %1 ").arg(variable)), qPrintable(variable));
}

void CommandLineTest::sessionOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");       // relative to the test's folder; "-": none
    QTest::addColumn<QString>("nameTemplate"); // "-": none
    QTest::addColumn<QString>("error");        // "" when the program starts
    // %1 is later replaced by the temporary folder's path.
    const QString file =
        QStringLiteral("camera-remote: --folder refused: '%1/plain' is not a folder\n");
    // With no options the folder stays empty and the template stays the "{n}" the test set up.
    QTest::newRow("none") << QStringList{} << "-"
                          << "{n}" << QString();
    QTest::newRow("folder and template")
        << QStringList{"--folder", "shoot", "--name-template", "{session}_{n:4}"} << "shoot"
        << "{session}_{n:4}" << QString();
    // "--name-template=" with an empty value leaves the session with no template at all, shown as
    // "-".
    QTest::newRow("empty template: the cameras' own names")
        << QStringList{"--name-template="} << "-"
        << "-" << QString();
    // The row names a folder the test never creates under the temporary folder.
    QTest::newRow("missing folder")
        << QStringList{"--folder", "gone"} << "-"
        << "{n}"
        << "camera-remote: --folder refused: the folder '%1/gone' does not exist\n";
    QTest::newRow("file as folder") << QStringList{"--folder", "plain"} << "-"
                                    << "{n}" << file;
    // A template containing ".." would place files outside the session folder, so it is refused.
    QTest::newRow("template leaving the folder")
        << QStringList{"--name-template", "../{n}"} << "-"
        << "{n}"
        << "camera-remote: --name-template refused: the template leaves the session folder "
           "('..')\n";
    QTest::newRow("unknown token")
        << QStringList{"--name-template", "{model}"} << "-"
        << "{n}"
        << "camera-remote: --name-template refused: unknown token {model}\n";
}

// The options replace the remembered folder and template ({n} here) for the run.
void CommandLineTest::sessionOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(QString, nameTemplate);
    QFETCH(QString, error);
    // Relative names in the rows resolve against the current directory, so the test switches into
    // a temporary folder. It switches back before any QCOMPARE, because a failing compare returns
    // early.
    const QTemporaryDir temporary;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(temporary.path());
    // Creates "shoot" as a real folder and "plain" as an empty file, for the "file as folder" row.
    QDir().mkdir(QStringLiteral("shoot"));
    QFile(QStringLiteral("plain")).open(QIODevice::WriteOnly);
    naming::Session session;
    std::string parseError;
    // parseError is not checked. "{n}" stands in for the template remembered from an earlier run.
    session.nameTemplate = naming::FileNameTemplate::parse("{n}", parseError);
    CommandLine commandLine;
    // The arguments must first be accepted; applySessionOptions then works on what this call
    // parsed.
    QVERIFY(!commandLine.rejectUnknownArguments(QStringList{"camera-remote"} + arguments));
    const std::optional<int> exitCode = commandLine.applySessionOptions(session);
    QDir::setCurrent(previous);
    QCOMPARE(exitCode, error.isEmpty() ? std::nullopt : std::optional<int>(1));
    // Fills in %1, so "gone" in the message becomes the temporary folder's path plus "/gone".
    QCOMPARE(QString::fromStdString(standardError_),
             QString(error).replace(QStringLiteral("%1"), temporary.path()));
    // After a refusal the session's contents are not compared.
    if (!error.isEmpty())
        return;
    // The folder is stored as an absolute path: "shoot" must come back as the temporary folder's
    // "shoot".
    QCOMPARE(QString::fromStdString(session.folder.string()),
             folder == QLatin1String("-") ? QString() : temporary.filePath(folder));
    QCOMPARE(session.nameTemplate ? QString::fromStdString(session.nameTemplate->text())
                                  : QStringLiteral("-"),
             nameTemplate);
}

void CommandLineTest::apiOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address"); // ADDRESS:PORT, "-": no API
    QTest::addColumn<QString>("error");   // standard error
    // The warning goes to the debug sink even though the address is accepted.
    const QString warning = QStringLiteral(
        "camera-remote: warning: the remote API answers other machines on %1; whoever has its "
        "token controls the cameras\n");
    QTest::newRow("none") << QStringList{} << "-" << QString();
    // --headless alone serves the API on loopback at port 8765.
    QTest::newRow("headless") << QStringList{"--headless"} << "127.0.0.1:8765" << QString();
    QTest::newRow("headless on a port")
        << QStringList{"--headless", "--api", "9000"} << "127.0.0.1:9000" << QString();
    QTest::newRow("beside the window")
        << QStringList{"--api", "[::1]:9000"} << "::1:9000" << QString();
    QTest::newRow("headless for other machines")
        << QStringList{"--headless", "--api-allow-remote"} << "0.0.0.0:8765"
        << warning.arg(QStringLiteral("0.0.0.0"));
    QTest::newRow("other machines allowed")
        << QStringList{"--api", "192.0.2.5:9000", "--api-allow-remote"} << "192.0.2.5:9000"
        << warning.arg(QStringLiteral("192.0.2.5"));
    QTest::newRow("other machines not allowed")
        << QStringList{"--api", "192.0.2.5:9000"} << "-"
        << "camera-remote: --api refused: '192.0.2.5' is reachable from other machines: add "
           "--api-allow-remote\n";
    QTest::newRow("no port") << QStringList{"--api", "127.0.0.1"} << "-"
                             << "camera-remote: --api refused: '127.0.0.1' is not "
                                "[ADDRESS:]PORT\n";
}

void CommandLineTest::apiOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, address);
    QFETCH(QString, error);
    CommandLine commandLine;
    QVERIFY(!commandLine.rejectUnknownArguments(QStringList{"camera-remote"} + arguments));
    // api stays empty when neither option is given and when the address is refused.
    std::optional<remote::ApiAddress> api;
    const std::optional<int> exitCode = commandLine.readApiAddress(api);
    QCOMPARE(QString::fromStdString(standardError_), error);
    // The exit code is 1 only for a refusal; a warning alone leaves it nullopt.
    QCOMPARE(exitCode,
             error.contains(QLatin1String("refused")) ? std::optional<int>(1) : std::nullopt);
    QCOMPARE(api ? QStringLiteral("%1:%2").arg(api->address.toString()).arg(api->port)
                 : QStringLiteral("-"),
             address);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
