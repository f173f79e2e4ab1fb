// The exposure compensation list and the "Sequence" dialog in the main window with either
// simulated camera: the list's steps and the value in force, the new controls clear of the
// others, bad input refused or adjusted with a message, a bracket shot from the dialog with
// its pictures and summary, and the dialog's values remembered for the next run.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "program_settings.h"
#include "tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace app_test;

// Each test function and data row builds its own windows after init has reset the program state,
// and cleanup tears them down, so no row sees another row's camera or dialog.
class SequenceWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exposureListOfEitherMake_data();
    void exposureListOfEitherMake();
    void newControlsClearOfTheOthers_data();
    void newControlsClearOfTheOthers();
    void badInputRefusedOrAdjusted_data();
    void badInputRefusedOrAdjusted();
    void bracketFromTheDialog_data();
    void bracketFromTheDialog();
    void valuesRememberedForTheNextRun();

  private:
    void openDialog();
    // Looks up a control by object name only inside the open Sequence dialog, and returns nullptr
    // while no dialog has been opened.
    template <class T> T* field(const char* name) {
        return dialog_ ? dialog_->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Reads the dialog's message label, so it needs openDialog to have run first.
    QString message() { return field<QLabel>("SequenceMessage")->text(); }
    void chooseMake(const QString& make);

    // Set by openDialog. Cleared in cleanup before the windows go, because the dialog is found as
    // a child of the main window and is deleted with it.
    QWidget* dialog_ = nullptr;
};

// Runs once for the whole case. Its result is also what exposureListOfEitherMake reads the Heron
// exposure from.
void SequenceWindowTest::initTestCase() {
    useHeronModule();
}

void SequenceWindowTest::init() {
    resetProgramState();
}

void SequenceWindowTest::cleanup() {
    // The pointer is dropped first, so nothing can reach the dialog after destroyWindows has
    // deleted it.
    dialog_ = nullptr;
    destroyWindows();
}

// For the Heron row, the simulated Kestrel reports no connected camera, so only the Heron camera
// is left; the Kestrel row keeps the simulator's default. The windows are built only here, so this
// must come before any widget lookup or openDialog.
void SequenceWindowTest::chooseMake(const QString& make) {
    if (make == QLatin1String("Heron"))
        kestrel_sim::setConnectedCameras(0);
    createWindows();
    showMainWindow();
}

// The dialog is searched among the main window's children, not as a top-level widget, and it must
// be visible once the click returns.
void SequenceWindowTest::openDialog() {
    click("Sequence");
    dialog_ = Form1Widget()->findChild<QWidget*>(QStringLiteral("SequenceDialog"));
    QVERIFY(dialog_ != nullptr);
    QVERIFY(dialog_->isVisible());
}

// One row per make; three other tests reuse these rows through their own data functions.
void SequenceWindowTest::exposureListOfEitherMake_data() {
    QTest::addColumn<QString>("make");
    QTest::newRow("Kestrel") << QStringLiteral("Kestrel");
    QTest::newRow("Heron") << QStringLiteral("Heron");
}

// -3 to +3 EV in thirds with 0 in force; a choice reaches the camera.
void SequenceWindowTest::exposureListOfEitherMake() {
    QFETCH(QString, make);
    chooseMake(make);
    auto* list = widget<QComboBox>("Exposure");
    QVERIFY(list->isVisible());
    QCOMPARE(list->count(), 19);
    QCOMPARE(list->itemText(0), QStringLiteral("-3"));
    QCOMPARE(list->itemText(10), QStringLiteral("+1/3"));
    QCOMPARE(list->itemText(18), QStringLiteral("+3"));
    QCOMPARE(list->currentText(), QStringLiteral("0"));
    // Items run from -9 to +9 thirds, so item i is i - 9 thirds: item 9 is "0", item 10 is "+1/3",
    // item 18 is "+3", and item 13 sends 13 - 9 = 4 thirds.
    list->setCurrentIndex(13);
    // Each make keeps the value in a different place: the Heron module object, or the simulated
    // Kestrel property. Both must hold the same count in thirds.
    const int thirds = make == QLatin1String("Heron")
                           ? useHeronModule().exposureThirds()
                           : kestrel_sim::propertyValue(KCS_PROP_EXPOSURE_COMPENSATION);
    QCOMPARE(thirds, 4);
}

void SequenceWindowTest::newControlsClearOfTheOthers_data() {
    exposureListOfEitherMake_data();
}

// The compensation list, its label and the "Sequence" button overlap no other control shown.
void SequenceWindowTest::newControlsClearOfTheOthers() {
    QFETCH(QString, make);
    chooseMake(make);
    // Only the main window's direct children are compared. Hidden controls and separate windows
    // are skipped, because a window's geometry is in screen coordinates rather than in the main
    // window's.
    for (const char* name : {"Exposure", "ExposureLabel", "Sequence"}) {
        QWidget* added = widget<QWidget>(name);
        QVERIFY(added != nullptr);
        QVERIFY(added->isVisible());
        for (QWidget* other : Form1Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == added || !other->isVisible() || other->isWindow())
                continue;
            QVERIFY2(!added->geometry().intersects(other->geometry()),
                     qPrintable(QStringLiteral("%1 overlaps %2")
                                    .arg(QLatin1String(name), other->objectName())));
        }
    }
}

// exposure is an index into the main Exposure list (9 is 0 EV, 15 is +2 EV), and bracketShots 0
// means no bracket. starts tells whether the run really began after the message. In "past +3 EV",
// 5 shots at 1 EV around +2 span 0 to +4, so the step must satisfy 2 × step ≤ 1 EV, and the widest
// third that fits is 1/3.
void SequenceWindowTest::badInputRefusedOrAdjusted_data() {
    QTest::addColumn<double>("period");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("exposure");
    QTest::addColumn<int>("bracketShots");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("text");
    QTest::newRow("count 0") << 1.0 << 0 << 9 << 0 << false
                             << QStringLiteral("The count must be at least 1; leave it out to "
                                               "shoot until stopped.");
    QTest::newRow("period 0") << 0.0 << 5 << 9 << 0 << false
                              << QStringLiteral("The period must be more than 0 and at most "
                                                "604800 s.");
    QTest::newRow("past +3 EV") << 10.0 << 1 << 15 << 5 << false
                                << QStringLiteral("A bracket of 5 at +1 EV around +2 EV goes past "
                                                  "what the camera can set (-3 to +3 EV); the "
                                                  "widest step that fits is +1/3 EV.");
    QTest::newRow("period too short") << 0.1 << 3 << 9 << 0 << true
                                      << QStringLiteral("The period was raised from 0.1 s to "
                                                        "0.5 s: the camera cannot shoot faster.");
}

void SequenceWindowTest::badInputRefusedOrAdjusted() {
    QFETCH(double, period);
    QFETCH(int, count);
    QFETCH(int, exposure);
    QFETCH(int, bracketShots);
    QFETCH(bool, starts);
    QFETCH(QString, text);
    chooseMake(QStringLiteral("Kestrel"));
    // Set before the dialog opens, because the bracket is centred on this value.
    widget<QComboBox>("Exposure")->setCurrentIndex(exposure);
    openDialog();
    field<QDoubleSpinBox>("SequencePeriod")->setValue(period);
    field<QSpinBox>("SequenceCount")->setValue(count);
    field<QCheckBox>("SequenceBracket")->setChecked(bracketShots > 0);
    auto* shots = field<QComboBox>("SequenceBracketShots");
    // findData gives -1 when no item holds that shot count, as for the unbracketed rows. The max
    // then falls back to the first item, which does not matter because the bracket box is
    // unchecked there.
    shots->setCurrentIndex(std::max(shots->findData(bracketShots), 0));
    QTest::mouseClick(field<QPushButton>("SequenceStart"), Qt::LeftButton);
    QCOMPARE(message(), text);
    // Stop is enabled only while a run is going, so this shows whether Start was refused or
    // accepted with an adjustment.
    QCOMPARE(field<QPushButton>("SequenceStop")->isEnabled(), starts);
    // A run that started is stopped, and the test waits for Start to come back, so no sequence is
    // still shooting when cleanup destroys the windows.
    if (starts) {
        QTest::mouseClick(field<QPushButton>("SequenceStop"), Qt::LeftButton);
        QTRY_VERIFY(field<QPushButton>("SequenceStart")->isEnabled());
    }
}

void SequenceWindowTest::bracketFromTheDialog_data() {
    exposureListOfEitherMake_data();
}

// One slot of three pictures at 1 EV: the last picture and its name shown, the summary with
// it, the files and the summary file in the working directory.
void SequenceWindowTest::bracketFromTheDialog() {
    QFETCH(QString, make);
    chooseMake(make);
    // The names present before the run are listed, so that only the files this run adds are
    // counted below.
    const QStringList before = QDir::current().entryList(QDir::Files);
    openDialog();
    field<QSpinBox>("SequenceCount")->setValue(1);
    field<QCheckBox>("SequenceBracket")->setChecked(true);
    auto* shots = field<QComboBox>("SequenceBracketShots");
    shots->setCurrentIndex(shots->findData(3));
    QTest::mouseClick(field<QPushButton>("SequenceStart"), Qt::LeftButton);
    // The bracket is shot asynchronously, so the test polls for up to 10 s for the completed
    // summary.
    QTRY_VERIFY_WITH_TIMEOUT(field<QLabel>("SequenceSummary")
                                 ->text()
                                 .startsWith(QStringLiteral("Sequence completed: "
                                                            "1 of 1 taken, 3 "
                                                            "pictures.")),
                             10000);
    QStringList added = QDir::current().entryList(QDir::Files);
    for (const QString& name : before)
        added.removeOne(name);
    // Four new files: the three bracketed pictures plus the summary file.
    QCOMPARE(added.size(), 4);
    // The picture shown last is the bracket's top shot: 0 EV plus one 1 EV step.
    QVERIFY(field<QLabel>("SequencePictureName")->text().endsWith(QStringLiteral("(+1 EV)")));
    QVERIFY(!field<QLabel>("SequencePicture")->pixmap().isNull());
    QVERIFY(
        field<QLabel>("SequenceSummary")->text().contains(QStringLiteral("Summary: sequence-")));
    // After the bracket, the main compensation list must again show the value that was in force
    // before it.
    QCOMPARE(widget<QComboBox>("Exposure")->currentText(), QStringLiteral("0"));
}

// The settings go to a file in a temporary folder, so the test neither reads nor changes the
// user's own file.
void SequenceWindowTest::valuesRememberedForTheNextRun() {
    const QTemporaryDir folder;
    ProgramSettings settings(folder.filePath(QStringLiteral("camera-remote.conf")));
    chooseMake(QStringLiteral("Kestrel"));
    static_cast<TForm1*>(Form1Widget())->rememberSequencesIn(&settings);
    openDialog();
    field<QDoubleSpinBox>("SequencePeriod")->setValue(12.5);
    field<QSpinBox>("SequenceCount")->setValue(0);
    field<QCheckBox>("SequenceBracket")->setChecked(true);
    auto* step = field<QComboBox>("SequenceBracketStep");
    step->setCurrentIndex(step->findData(2));
    // Start is clicked before the teardown. The test then expects all four values back, including
    // the count of 0.
    QTest::mouseClick(field<QPushButton>("SequenceStart"), Qt::LeftButton);
    // The windows are destroyed and the state reset, as a new run of the program would start.
    destroyWindows();
    resetProgramState();
    createWindows();
    // A second ProgramSettings on the same path makes the values come from the file, not from the
    // first object in memory.
    ProgramSettings nextRun(settings.path());
    static_cast<TForm1*>(Form1Widget())->rememberSequencesIn(&nextRun);
    openDialog();
    QCOMPARE(field<QDoubleSpinBox>("SequencePeriod")->value(), 12.5);
    QCOMPARE(field<QSpinBox>("SequenceCount")->value(), 0);
    QVERIFY(field<QCheckBox>("SequenceBracket")->isChecked());
    QCOMPARE(field<QComboBox>("SequenceBracketStep")->currentData().toInt(), 2);
}

CAMERA_REMOTE_TEST_MAIN(SequenceWindowTest)
#include "sequence_test.moc"
