// The desktop start (--desktop): files go into the Pictures folder's "Camera Remote Control",
// made when missing, unless the session has a folder (chosen or given with --folder); a plain
// start keeps the working directory. The Heron module's questions get their safe answer without
// standard input being read.
#include "command_line.h"
#include "desktop_start.h"
#include "heron/module_callbacks.h"
#include "platform/debug_output.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>

// init gives each test its own temporary home, whose XDG configuration names a Pictures folder.
// cleanup puts back the input source and the output sinks.
class DesktopStartTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void filesFolder_data();
    void filesFolder();
    void questionsGetTheirSafeAnswer_data();
    void questionsGetTheirSafeAnswer();

  private:
    // emplace on an engaged optional destroys the previous QTemporaryDir first, removing that
    // test's files before the next home is made.
    std::optional<QTemporaryDir> home_;
    // "My Pictures" is named but never created here; only a desktop start that files into it makes
    // it on disk.
    QString pictures_;
};

// The user's folders of the test's own: Pictures lies in a temporary folder.
void DesktopStartTest::init() {
    home_.emplace();
    pictures_ = home_->filePath(QStringLiteral("My Pictures"));
    QDir().mkdir(home_->filePath(QStringLiteral("config")));
    QFile dirs(home_->filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // Writes the XDG user-dirs file, and XDG_CONFIG_HOME points the desktop's Pictures lookup at
    // it.
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures_).toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", home_->filePath(QStringLiteral("config")).toUtf8());
    // Debug and standard output are thrown away.
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
}

void DesktopStartTest::cleanup() {
    // Replaces the input source of the previous test with none.
    platform::setInputSource({});
    platform::setDebugSink({});
    platform::setStdoutSink({});
}

void DesktopStartTest::filesFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("sessionFolder"); // the session's folder before: "" for none
    QTest::addColumn<QString>("folder");        // "pictures" or a folder of the home; "" none
    QTest::newRow("desktop start") << QStringList{"--desktop"} << QString() << "pictures";
    // A folder the session already has wins over the Pictures default.
    QTest::newRow("desktop start, a session folder chosen") << QStringList{"--desktop"} << "chosen"
                                                            << "chosen";
    QTest::newRow("desktop start with --folder")
        << QStringList{"--desktop", "--folder", "given"} << QString() << "given";
    QTest::newRow("plain start") << QStringList{} << QString() << QString();
}

void DesktopStartTest::filesFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, sessionFolder);
    QFETCH(QString, folder);
    QDir home(home_->path());
    home.mkdir(QStringLiteral("chosen"));
    home.mkdir(QStringLiteral("given"));
    // The --folder value is the last argument; it is made absolute inside the temporary home.
    if (arguments.contains(QStringLiteral("--folder")))
        arguments.last() = home.filePath(arguments.last());
    naming::Session session;
    if (!sessionFolder.isEmpty())
        session.folder = home.filePath(sessionFolder).toStdString();
    CommandLine commandLine;
    QVERIFY(!commandLine.rejectUnknownArguments(QStringList{"camera-remote"} + arguments));
    QCOMPARE(commandLine.applySessionOptions(session), std::nullopt);
    // "pictures" expects Pictures plus "/Camera Remote Control", "" expects an empty path (the
    // working directory is kept), and any other name expects that folder of the home.
    const QString expected = folder == QLatin1String("pictures")
                                 ? pictures_ + QStringLiteral("/Camera Remote Control")
                             : folder.isEmpty() ? QString()
                                                : home.filePath(folder);
    QCOMPARE(QString::fromStdString(session.folder.string()), expected);
    QCOMPARE(desktopPicturesFolder(), pictures_ + QStringLiteral("/Camera Remote Control"));
    // The path is always reported, but the folder exists only when the desktop start used it: it
    // is created, with "My Pictures", when missing.
    QCOMPARE(QFileInfo(desktopPicturesFolder()).isDir(), folder == QLatin1String("pictures"));
    QCOMPARE(commandLine.desktopStart(), arguments.contains(QStringLiteral("--desktop")));
}

void DesktopStartTest::questionsGetTheirSafeAnswer_data() {
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<uint>("question");
    QTest::addColumn<uint>("answer");
    QTest::newRow("terminal: yes typed") << false << HMD_UI_YES_NO << HMD_ANSWER_YES;
    QTest::newRow("desktop: yes or no") << true << HMD_UI_YES_NO << HMD_ANSWER_NO;
    QTest::newRow("desktop: yes, no or cancel")
        << true << HMD_UI_YES_NO_CANCEL << HMD_ANSWER_CANCEL;
    QTest::newRow("desktop: OK or cancel") << true << HMD_UI_OK_CANCEL << HMD_ANSWER_CANCEL;
    QTest::newRow("desktop: OK") << true << HMD_UI_OK << HMD_ANSWER_OK;
}

// Standard input would answer "yes" (or "OK"); the desktop start never reads it.
void DesktopStartTest::questionsGetTheirSafeAnswer() {
    QFETCH(bool, desktop);
    QFETCH(uint, question);
    QFETCH(uint, answer);
    // OK questions would read "o" and the others "y", so a console answer would always be
    // positive.
    const bool okQuestion = question == HMD_UI_OK || question == HMD_UI_OK_CANCEL;
    platform::setInputSource(
        [okQuestion] { return std::optional<std::string>(okQuestion ? "o" : "y"); });
    // After answerQuestionsWithoutConsole, uiRequestProc answers with the safe choice instead of
    // reading standard input.
    if (desktop)
        answerQuestionsWithoutConsole();
    // Only the question type is set; the other four fields are zero.
    const UiRequest request{question, 0, 0, 0, 0};
    QCOMPARE(uiRequestProc(nullptr, &request), answer);
}

QTEST_GUILESS_MAIN(DesktopStartTest)
#include "desktop_start_test.moc"
