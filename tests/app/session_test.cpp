// The session in the main window: the Session dialog (folder, template with its preview,
// keep-a-copy switch, refusals beside the fields), what it chooses remembered across restarts,
// the files of "To File" and "Both" named by it, and a folder that cannot take a file shown in
// the status line with the picture left on the camera.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "program_settings.h"
#include "session_dialog.h"
#include "session_panel.h"
#include "session_settings.h"
#include "tform1.h"
#include "unwritable_folder.h"
#include "window_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace app_test;

namespace {

// How often OnSessionDialog checks whether the Session dialog has opened.
constexpr int kPollMs = 5;

QString labelText(const char* name) {
    return widget<QLabel>(name)->text();
}

// Searches only under the given parent, such as the dialog, and not the main window.
QString childText(QWidget* parent, const char* name) {
    return parent->findChild<QLabel*>(QLatin1String(name))->text();
}

// Runs the action on the Session dialog once it is open (it runs modal inside the click); a
// dialog the action left open (a check failed in it) is cancelled.
class OnSessionDialog : public QObject {
  public:
    // Polling starts in the constructor, so the object must exist before the click that opens the
    // modal dialog; its timer fires inside the dialog's own event loop. The ran flag keeps the
    // action to one run although the timer keeps firing for the object's lifetime.
    explicit OnSessionDialog(std::function<void(SessionDialog&)> action)
        : action_(std::move(action)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Any other modal widget, or none, casts to nullptr, and polling goes on.
            auto* dialog = qobject_cast<SessionDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || ran)
                return;
            ran = true;
            action_(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        timer_.start(kPollMs);
    }
    // Read by the test afterwards to prove that the dialog really appeared.
    bool ran = false;

  private:
    std::function<void(SessionDialog&)> action_;
    QTimer timer_;
};

// The parse error text is dropped, so callers must pass templates that parse.
naming::Session sessionIn(const QString& folder, const std::string& nameTemplate) {
    naming::Session session;
    session.folder = folder.toStdString();
    std::string error;
    session.nameTemplate = naming::FileNameTemplate::parse(nameTemplate, error);
    return session;
}

// The file is closed when the QFile goes out of scope at the end of the function.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test gets a fresh temporary folder holding a "shoot" subfolder and a settings file.
class SessionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void dialogChoosesFolderTemplateAndSwitch();
    void bothInTheSameSecondTakeTwoNames();
    void folderThatCannotTakeTheFileKeepsTheShotOnTheCamera();
    void settingsSurviveARestart_data();
    void settingsSurviveARestart();

  private:
    // Tests that reopen this path read what the window saved there.
    QString settingsPath() const { return temporary_->filePath(QStringLiteral("settings.conf")); }

    std::unique_ptr<QTemporaryDir> temporary_;
    std::unique_ptr<ProgramSettings> settings_;
    QString shoot_;
};

void SessionTest::init() {
    resetProgramState();
    // Two cameras are set up, so the Both command is available.
    useHeronCamera(1);
    temporary_ = std::make_unique<QTemporaryDir>();
    shoot_ = temporary_->filePath(QStringLiteral("shoot"));
    QDir().mkdir(shoot_);
    settings_ = std::make_unique<ProgramSettings>(settingsPath());
    createWindows();
    showMainWindow();
    theCamera->itemWaitLimitMs = 200;
    // Begins from an empty session, so every test starts with no folder, no template and the keep
    // switch off.
    Form1->session().begin(settings_.get(), {});
}

// The windows go first, because the session was given the raw pointer held by settings_.
void SessionTest::cleanup() {
    destroyWindows();
    settings_.reset();
    temporary_.reset();
}

void SessionTest::dialogChoosesFolderTemplateAndSwitch() {
    const QString missing = temporary_->filePath(QStringLiteral("missing"));
    const OnSessionDialog onDialog([&](SessionDialog& dialog) {
        auto* folder = dialog.findChild<QLineEdit*>(QStringLiteral("folderEdit"));
        auto* nameTemplate = dialog.findChild<QLineEdit*>(QStringLiteral("templateEdit"));
        folder->setText(shoot_);
        // setText alone does not emit editingFinished, and the dialog checks the folder on that
        // signal.
        emit folder->editingFinished();
        QTest::keyClicks(nameTemplate, QStringLiteral("{session}_{n:4}"));
        // {session} takes the folder's name, "shoot", and {n:4} pads the first number to four
        // digits.
        QCOMPARE(childText(&dialog, "namePreview"), QStringLiteral("Next name: shoot_0001.JPG"));
        QCOMPARE(childText(&dialog, "templateMessage"), QString());
        // A template made invalid this way is refused beside the field, and the preview keeps the
        // last valid one.
        QTest::keyClicks(nameTemplate, QStringLiteral("/{nope}"));
        QCOMPARE(childText(&dialog, "templateMessage"),
                 QStringLiteral("unknown token {nope}; the names stay as they were"));
        QCOMPARE(childText(&dialog, "namePreview"), QStringLiteral("Next name: shoot_0001.JPG"));
        folder->setText(missing);
        emit folder->editingFinished();
        QCOMPARE(childText(&dialog, "folderMessage"),
                 QStringLiteral("the folder '%1' does not exist; the folder stays as it was")
                     .arg(missing));
        dialog.findChild<QCheckBox*>(QStringLiteral("keepOnCamera"))->setChecked(true);
        // Clicking OK closes the dialog, so OnSessionDialog does not reject it.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    click("Session");
    QVERIFY(onDialog.ran);
    const naming::Session chosen = Form1->cameraControl().fileNamer().session();
    QCOMPARE(QString::fromStdString(chosen.folder.string()), shoot_);
    QVERIFY(chosen.nameTemplate);
    QCOMPARE(chosen.nameTemplate->text(), std::string("{session}_{n:4}"));
    QVERIFY(chosen.keepOnCamera);

    click("ToFile");
    QCOMPARE(labelText("Label2"), QStringLiteral("shoot_0001.JPG"));
    QVERIFY(QFile::exists(shoot_ + QStringLiteral("/shoot_0001.JPG")));
    // Because keepOnCamera was chosen, the camera's card still holds its own copy.
    QCOMPARE(kestrel_sim::cardFileNames(), std::vector<std::string>{"KST_0001.JPG"});
    // A new ProgramSettings on the same path shows that the choices reached the file.
    const ProgramSettings restarted(settingsPath());
    const naming::Session remembered = rememberedSession(restarted);
    QCOMPARE(QString::fromStdString(remembered.folder.string()), shoot_);
    QCOMPARE(remembered.nameTemplate->text(), std::string("{session}_{n:4}"));
    QVERIFY(remembered.keepOnCamera);
}

// The two cameras shoot in the same second and write into one folder: two numbers.
void SessionTest::bothInTheSameSecondTakeTwoNames() {
    // The counter is shared within the folder, so the two shots take 0001 and 0002.
    Form1->session().begin(settings_.get(), sessionIn(shoot_, "{session}_{n:4}"));
    click("Both");
    QCOMPARE(labelText("Label7"), QStringLiteral("shoot_0001.JPG"));
    QCOMPARE(labelText("Label2"), QStringLiteral("shoot_0002.jpg"));
    QCOMPARE(QDir(shoot_).entryList(QDir::Files),
             (QStringList{"shoot_0001.JPG", "shoot_0002.jpg"}));
}

// "capture error", the reason in the status line, the picture on the camera; the status line
// clears with the next file written.
void SessionTest::folderThatCannotTakeTheFileKeepsTheShotOnTheCamera() {
    // The "drive" folder is never created, so beginning a session there is reported in the status
    // tooltip.
    const QString missing = temporary_->filePath(QStringLiteral("drive"));
    Form1->session().begin(settings_.get(), sessionIn(missing, "{n}"));
    QCOMPARE(widget<QLabel>("SessionStatus")->toolTip(),
             QStringLiteral("the folder '%1' does not exist").arg(missing));
    Form1->session().begin(settings_.get(), sessionIn(shoot_, "{n}"));
    QCOMPARE(labelText("SessionStatus"), QString());
    {
        const UnwritableFolder unwritable(shoot_.toStdString());
        click("ToFile");
    }
    QCOMPARE(labelText("Label1"), QStringLiteral("capture error"));
    const QString reason =
        QStringLiteral("the folder '%1' cannot be written: Permission denied").arg(shoot_);
    QCOMPARE(widget<QLabel>("SessionStatus")->toolTip(), reason);
    QVERIFY(!labelText("SessionStatus").isEmpty());
    // The picture stays in the camera's buffer and the folder gets nothing.
    QCOMPARE(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0001.JPG"});
    QVERIFY(QDir(shoot_).isEmpty());
    click("ToFile");
    // {n} is not padded. The failed write did not use up number 1, so the next file is "1.JPG".
    QCOMPARE(labelText("Label2"), QStringLiteral("1.JPG"));
    QCOMPARE(labelText("SessionStatus"), QString());
}

void SessionTest::settingsSurviveARestart_data() {
    QTest::addColumn<QByteArray>("file");   // written before the start; empty: a fresh one
    QTest::addColumn<QString>("debugLine"); // what the start tells of it
    QTest::newRow("fresh") << QByteArray() << QString();
    // The section header has no closing bracket, so the whole file is refused. The foreign row has
    // a list where text is expected, a word where a boolean is expected, and a template that
    // climbs out of the folder; each is reported on its own line, in the order shown.
    QTest::newRow("damaged") << QByteArray("[session\nfolder=/elsewhere\n")
                             << "settings file %1 cannot be read and is ignored\n";
    QTest::newRow("foreign values")
        << QByteArray("[session]\nfolder=1, 2\nkeepOnCamera=banana\nnameTemplate=../{n}\n")
        << "setting session/folder ignored: not a text\n"
           "remembered name template '../{n}' ignored: the template leaves the session folder "
           "('..')\n"
           "setting session/keepOnCamera ignored: neither true nor false\n";
}

// Whatever the file held, the start goes on with the defaults; what is chosen then is read
// back by the next start.
void SessionTest::settingsSurviveARestart() {
    QFETCH(QByteArray, file);
    QFETCH(QString, debugLine);
    const QString path = temporary_->filePath(QStringLiteral("restart.conf"));
    if (!file.isEmpty())
        writeFile(path, file);
    // Reset before reading, so the debug text compared below comes from this start alone.
    resetProgramState();
    {
        // The block ends the ProgramSettings object before the file is read again through a new
        // one.
        ProgramSettings settings(path);
        const naming::Session start = rememberedSession(settings);
        QVERIFY(start.folder.empty() && !start.nameTemplate && !start.keepOnCamera);
        QCOMPARE(QString::fromStdString(debugText()), QString(debugLine).replace("%1", path));
        naming::Session chosen = sessionIn(shoot_, "{camera}/{n:3}");
        chosen.keepOnCamera = true;
        rememberSession(settings, chosen);
    }
    const naming::Session remembered = rememberedSession(ProgramSettings(path));
    QCOMPARE(QString::fromStdString(remembered.folder.string()), shoot_);
    QCOMPARE(remembered.nameTemplate->text(), std::string("{camera}/{n:3}"));
    QVERIFY(remembered.keepOnCamera);
    // A ".damaged" file is expected only for the row whose file could not be read.
    QCOMPARE(QFile::exists(path + QStringLiteral(".damaged")), debugLine.startsWith("settings"));
}

CAMERA_REMOTE_TEST_MAIN(SessionTest)
#include "session_test.moc"
