// The settings lists with the simulated Kestrel camera: the quality's files per shot, a
// current value that selects nothing, the battery indicator, the Heron-only controls and
// the vendor radio buttons.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "state/shared_state.h"
#include "tform1.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace app_test;

namespace {

// Two image-quality values: the first gives one file per shot, the second two.
constexpr int32_t kJpegLargeFine = 0x00131F00;
constexpr int32_t kRawPlusJpeg = 0x00640013;

// Values the window wrote to a camera property.
std::vector<long long> writesOf(uint32_t property) {
    std::vector<long long> values;
    // Only calls with at least five arguments count, with the property in args[1] and the value
    // written in args[4].
    for (const kestrel_sim::Call& call : callsOf("KcsSetPropertyData"))
        if (call.args.size() >= 5 && call.args[1] == property)
            values.push_back(call.args[4]);
    return values;
}

} // namespace

// init only resets the program state; each test prepares the simulated camera and then creates the
// windows itself, so the window reads the prepared values.
class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void qualityDecidesFilesPerShot();
    void fillSelectsCurrentAndWritesItBack();
    void currentValueNotAmongChoicesSelectsNothing();
    void batteryIndicator_data();
    void batteryIndicator();
    void mainsPowerAfterACommand_data();
    void mainsPowerAfterACommand();
    void heronControlsHiddenForKestrel();
    void activeVendorButtonDoesNothing();
};

void SettingsTest::init() {
    resetProgramState();
}

void SettingsTest::cleanup() {
    destroyWindows();
}

void SettingsTest::qualityDecidesFilesPerShot() {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kJpegLargeFine, kRawPlusJpeg},
                                    kRawPlusJpeg);
    createWindows();
    auto* quality = widget<QComboBox>("CompLevel");
    QCOMPARE(quality->count(), 2);
    // The current value is the second choice, so item 1 is selected and imagesPerShot is 2.
    // Choosing item 0 drops it to 1 and writes the value to the camera.
    QCOMPARE(quality->currentIndex(), 1);
    QVERIFY(quality->currentText().contains(QLatin1Char('+')));
    QCOMPARE(imagesPerShot, 2);
    quality->setCurrentIndex(0);
    QCOMPARE(imagesPerShot, 1);
    QCOMPARE(kestrel_sim::propertyValue(KCS_PROP_IMAGE_QUALITY), kJpegLargeFine);
}

void SettingsTest::fillSelectsCurrentAndWritesItBack() {
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50, 0x58}, 0x50);
    createWindows();
    auto* iso = widget<QComboBox>("ISO");
    QCOMPARE(iso->count(), 3);
    QCOMPARE(iso->currentIndex(), 1);
    QCOMPARE(iso->currentText(), QStringLiteral("200"));
    // Filling the list writes the current value back once, and nothing else.
    QCOMPARE(writesOf(KCS_PROP_ISO), std::vector<long long>{0x50});
}

void SettingsTest::currentValueNotAmongChoicesSelectsNothing() {
    // The current value is not among the choices, so no item is selected and nothing is written
    // back.
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50}, 0x83);
    createWindows();
    auto* iso = widget<QComboBox>("ISO");
    QCOMPARE(iso->count(), 2);
    QCOMPARE(iso->currentIndex(), -1);
    QVERIFY(writesOf(KCS_PROP_ISO).empty());
}

// Mains power shows the "AC" label and a full bar; a battery level hides the label and sets the
// bar to that level.
void SettingsTest::batteryIndicator_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("labelShown");
    QTest::addColumn<int>("bar");
    QTest::newRow("mains power") << int(KCS_BATTERY_AC_POWER) << "AC" << true << 100;
    QTest::newRow("battery") << 60 << "" << false << 60;
}

void SettingsTest::batteryIndicator() {
    QFETCH(int, level);
    QFETCH(QString, label);
    QFETCH(bool, labelShown);
    QFETCH(int, bar);
    kestrel_sim::setBatteryLevel(level);
    createWindows();
    showMainWindow();
    QCOMPARE(widget<QLabel>("Label4")->text(), label);
    QCOMPARE(widget<QLabel>("Label4")->isVisible(), labelShown);
    QCOMPARE(widget<QProgressBar>("BatteryLevel")->value(), bar);
}

// Three commands, each expected to refresh the battery reading.
void SettingsTest::mainsPowerAfterACommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Take Picture") << "ToBox";
    QTest::newRow("To File") << "ToFile";
    QTest::newRow("Movie") << "Movie";
}

// Every command that refreshes the battery shows mains power as "AC" and a full bar, and the
// level again once the camera runs on its battery.
void SettingsTest::mainsPowerAfterACommand() {
    QFETCH(QString, command);
    const QByteArray button = command.toLatin1();
    kestrel_sim::setBatteryLevel(60);
    createWindows();
    showMainWindow();
    auto* label = widget<QLabel>("Label4");
    auto* bar = widget<QProgressBar>("BatteryLevel");
    // At level 60 the label starts hidden, so showing it later comes from the command.
    QVERIFY(!label->isVisible());
    kestrel_sim::setBatteryLevel(KCS_BATTERY_AC_POWER);
    click(button.constData());
    QCOMPARE(label->text(), QStringLiteral("AC"));
    QVERIFY(label->isVisible());
    QCOMPARE(bar->value(), 100);
    kestrel_sim::setBatteryLevel(40);
    click(button.constData());
    QCOMPARE(bar->value(), 40);
    QVERIFY(!label->isVisible());
}

// With a Kestrel camera only, the Heron controls are hidden while the shared lists are still
// filled.
void SettingsTest::heronControlsHiddenForKestrel() {
    createWindows();
    for (const char* name : {"ImageSize", "Image_Size", "LiveAFSub"})
        QVERIFY2(widget<QWidget>(name)->isHidden(), name);
    QVERIFY(widget<QComboBox>("White_Balance")->count() > 0);
    QVERIFY(widget<QComboBox>("LiveAFMain")->count() > 0);
}

// Clicking the vendor already in use must make no camera calls and leave the ISO list as it was.
// Only its item count is compared, and the button stays checked.
void SettingsTest::activeVendorButtonDoesNothing() {
    createWindows();
    const QStringList isoBefore = [] {
        QStringList texts;
        auto* iso = widget<QComboBox>("ISO");
        for (int i = 0; i < iso->count(); ++i)
            texts << iso->itemText(i);
        return texts;
    }();
    kestrel_sim::clearCallLog();
    click("Kestrel");
    QVERIFY(kestrel_sim::callLog().empty());
    QCOMPARE(widget<QComboBox>("ISO")->count(), isoBefore.size());
    QVERIFY(widget<QWidget>("Kestrel")->property("checked").toBool());
}

CAMERA_REMOTE_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
