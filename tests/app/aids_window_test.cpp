// The live-view window's aids without a camera's help: each key toggles or cycles its aid (and
// its button shows it), the states survive a restart, a refused focus drive shows in the status
// line and changes nothing else, and frames with bad input skip the aid with a debug line while
// the picture is still shown.
#include "aid_strip.h"
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "image_view.h"
#include "live_view_steps.h"
#include "sim_media/jpeg_encoder.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace app_test;

namespace {

// Aid picks which setting stateOf reads. Share is the onion skin's percentage, not an on/off
// state.
enum class Aid {
    Peaking,
    PeakingColour,
    PeakingSensitivity,
    Histogram,
    Clipping,
    Grid,
    Onion,
    Share
};

} // namespace

// The macro has to sit at global scope, which is why the anonymous namespace is closed around it.
// It lets Aid serve as a QTest data column.
Q_DECLARE_METATYPE(Aid)

namespace {

// The aid's state as a number: on/off, the colour, the sensitivity, the grid mode, the share.
int stateOf(Aid aid) {
    // The renderer's own settings are read, so the value is whatever the key or button handling
    // stored.
    const aids::AidSettings& settings = Form2->liveViewRenderer().aids().settings();
    switch (aid) {
    case Aid::Peaking:
        // The bool settings come back as 0 or 1.
        return settings.peaking.on;
    case Aid::PeakingColour:
        return static_cast<int>(settings.peaking.colour);
    case Aid::PeakingSensitivity:
        return static_cast<int>(settings.peaking.sensitivity);
    case Aid::Histogram:
        return settings.histogram;
    case Aid::Clipping:
        return settings.clipping;
    case Aid::Grid:
        // Enums are cast to int so that the data tables can list plain numbers.
        return static_cast<int>(settings.grid);
    case Aid::Onion:
        return settings.onionSkin;
    case Aid::Share:
        // The share is not part of AidSettings; it is read from the onion skin object.
        return Form2->liveViewRenderer().aids().onionSkin().share();
    }
    // Reached only for a value outside the listed enumerators.
    return -1;
}

QToolButton* stripButton(const char* name) {
    // findChild searches all of Form2's descendants, so buttons inside the aid strip are found by
    // object name.
    return Form2->findChild<QToolButton*>(QLatin1String(name));
}

QString status() {
    return Form2->findChild<QLabel*>(QStringLiteral("AidStatus"))->text();
}

// A 640 x 360 JPEG with tones from black to white and a few sharp edges.
QByteArray syntheticFrame() {
    sim_media::RgbImage image(640, 360);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            // The tone runs from 0 at x = 0 to 255 at x = 639.
            const auto tone = static_cast<uint8_t>(x * 255 / 639);
            uint8_t* pixel = image.row(y) + x * 3;
            // The image is a 40-pixel checkerboard with the tone on one square and 255 minus the
            // tone on the next. For example, x = 39 gives roughly white and x = 40 roughly black,
            // so every square border is a sharp edge.
            pixel[0] = pixel[1] = pixel[2] = (x / 40 + y / 40) % 2 ? tone : 255 - tone;
        }
    const sim_media::Bytes jpeg = sim_media::encodeJpeg(image, 90);
    // QByteArray copies the encoded bytes, so the result outlives the encoder's buffer.
    return QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                      static_cast<qsizetype>(jpeg.size()));
}

control::LiveViewFrame frameOf(const QByteArray& jpeg) {
    control::LiveViewFrame frame;
    // The frame points into the JPEG's data without copying it, so the QByteArray must stay alive
    // while the frame is rendered.
    frame.bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
    frame.length = static_cast<int32_t>(jpeg.size());
    frame.make = control::Make::Heron;
    // A 640 x 360 frame in a 6000 x 4000 space. The faults below change the frame size, the shown
    // region or the AF rectangle here.
    frame.lens = LensView{6000, 4000, 640, 360, {2700, 1800, 600, 400}, {0, 0, 6000, 4000}};
    frame.afWidth = 64;
    frame.afHeight = 36;
    return frame;
}

// Each search starts one character past the previous hit, so every occurrence in the debug text is
// counted once.
int linesSaying(const std::string& text) {
    int count = 0;
    for (std::size_t at = debugText().find(text); at != std::string::npos;
         at = debugText().find(text, at + 1))
        ++count;
    return count;
}

} // namespace

class AidsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void eachKeyChangesItsAid_data();
    void eachKeyChangesItsAid();
    void buttonsDoWhatTheirKeysDo();
    void statesSurviveARestart();
    void unknownRememberedValuesGiveTheDefaults();
    void refusedFocusDriveShowsInTheStatusOnly();
    void badInputSkipsTheAidForTheFrame_data();
    void badInputSkipsTheAidForTheFrame();
};

void AidsWindowTest::init() {
    // Every test starts from reset state with fresh windows; cleanup destroys them again.
    resetProgramState();
    createWindows();
}

void AidsWindowTest::cleanup() {
    destroyWindows();
}

void AidsWindowTest::eachKeyChangesItsAid_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Aid>("aid");
    // Four values: the state before any press, then after each of three presses.
    QTest::addColumn<QList<int>>("states"); // at the start, then after each of three presses
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("P peaking") << int(Qt::Key_P) << none << Aid::Peaking << QList<int>{0, 1, 0, 1};
    QTest::newRow("Shift+P colour") << int(Qt::Key_P) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << Aid::PeakingColour << QList<int>{0, 1, 2, 3};
    // Sensitivity starts at 1 and cycles 1, 2, 0. Colour steps through at least four values from
    // 0.
    QTest::newRow("Ctrl+P sensitivity")
        << int(Qt::Key_P) << Qt::KeyboardModifiers(Qt::ControlModifier) << Aid::PeakingSensitivity
        << QList<int>{1, 2, 0, 1};
    QTest::newRow("H histogram") << int(Qt::Key_H) << none << Aid::Histogram
                                 << QList<int>{0, 1, 0, 1};
    QTest::newRow("C clipping") << int(Qt::Key_C) << none << Aid::Clipping
                                << QList<int>{0, 1, 0, 1};
    // Thirds, the centre cross, then back to off.
    QTest::newRow("G thirds, centre cross, off")
        << int(Qt::Key_G) << none << Aid::Grid << QList<int>{0, 1, 2, 0};
    QTest::newRow("O onion skin") << int(Qt::Key_O) << none << Aid::Onion << QList<int>{0, 1, 0, 1};
    // The share starts at 30 and moves 5 per press.
    QTest::newRow("+ share") << int(Qt::Key_Plus) << none << Aid::Share
                             << QList<int>{30, 35, 40, 45};
    QTest::newRow("- share") << int(Qt::Key_Minus) << none << Aid::Share
                             << QList<int>{30, 25, 20, 15};
}

void AidsWindowTest::eachKeyChangesItsAid() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Aid, aid);
    QFETCH(QList<int>, states);
    QList<int> seen{stateOf(aid)};
    for (int press = 0; press < 3; ++press) {
        // The key is stored as an int in the data column and cast back here.
        QTest::keyClick(Form2, static_cast<Qt::Key>(key), modifiers);
        seen << stateOf(aid);
    }
    QCOMPARE(seen, states);
}

// Each button runs its key's action, and the buttons show the aids' states.
void AidsWindowTest::buttonsDoWhatTheirKeysDo() {
    // After the reset every button starts unchecked, and one click turns its aid on.
    for (const char* name :
         {"PeakingButton", "HistogramButton", "ClippingButton", "GridButton", "OnionSkinButton"}) {
        QVERIFY2(!stripButton(name)->isChecked(), name);
        stripButton(name)->click();
        QVERIFY2(stripButton(name)->isChecked(), name);
    }
    QCOMPARE(stateOf(Aid::Peaking), 1);
    QCOMPARE(stateOf(Aid::Histogram), 1);
    QCOMPARE(stateOf(Aid::Clipping), 1);
    // The first grid mode after off is Thirds.
    QCOMPARE(stateOf(Aid::Grid), int(aids::GridMode::Thirds));
    QCOMPARE(stateOf(Aid::Onion), 1);
    QCOMPARE(stripButton("GridButton")->text(), QStringLiteral("Thirds"));
    // The key turns the histogram off, and the button's checked state follows it.
    QTest::keyClick(Form2, Qt::Key_H);
    QVERIFY(!stripButton("HistogramButton")->isChecked());
    QTest::keyClick(Form2, Qt::Key_Plus);
    QCOMPARE(stripButton("OnionSkinButton")->text(), QStringLiteral("Onion 35 %"));
}

void AidsWindowTest::statesSurviveARestart() {
    // P turns peaking on, Shift+P sets colour 1, Ctrl+P moves sensitivity from 1 to 2, C turns
    // clipping on, G twice reaches the cross (2), O turns the onion skin on, and minus takes the
    // share to 25. The histogram is left at 0.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_P, Qt::NoModifier}, std::pair{Qt::Key_P, Qt::ShiftModifier},
          std::pair{Qt::Key_P, Qt::ControlModifier}, std::pair{Qt::Key_C, Qt::NoModifier},
          std::pair{Qt::Key_G, Qt::NoModifier}, std::pair{Qt::Key_G, Qt::NoModifier},
          std::pair{Qt::Key_O, Qt::NoModifier}, std::pair{Qt::Key_Minus, Qt::NoModifier}})
        QTest::keyClick(Form2, key, modifiers);
    QList<int> before;
    for (Aid aid : {Aid::Peaking, Aid::PeakingColour, Aid::PeakingSensitivity, Aid::Histogram,
                    Aid::Clipping, Aid::Grid, Aid::Onion, Aid::Share})
        before << stateOf(aid);
    QCOMPARE(before, (QList<int>{1, 1, 2, 0, 1, 2, 1, 25}));
    // Recreating the windows reads the remembered states back, so equal lists show they were
    // stored.
    destroyWindows();
    createWindows();
    QList<int> after;
    for (Aid aid : {Aid::Peaking, Aid::PeakingColour, Aid::PeakingSensitivity, Aid::Histogram,
                    Aid::Clipping, Aid::Grid, Aid::Onion, Aid::Share})
        after << stateOf(aid);
    QCOMPARE(after, before);
    QVERIFY(stripButton("PeakingButton")->isChecked());
    QCOMPARE(stripButton("GridButton")->text(), QStringLiteral("Cross"));
    QCOMPARE(stripButton("OnionSkinButton")->text(), QStringLiteral("Onion 25 %"));
}

void AidsWindowTest::unknownRememberedValuesGiveTheDefaults() {
    // The windows are destroyed first so that the next createWindows reads the file written here.
    destroyWindows();
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "maybe" and "purple" cannot be read and give the defaults (off, Red). "thirds" and "true"
    // are read. 250 is held to kMostShare.
    file.write("[LiveViewAids]\npeaking=maybe\npeakingColour=purple\ngrid=thirds\n"
               "onionShare=250\nhistogram=true\n");
    file.close();
    createWindows();
    QCOMPARE(stateOf(Aid::Peaking), 0);
    QCOMPARE(stateOf(Aid::PeakingColour), int(aids::PeakingColour::Red));
    QCOMPARE(stateOf(Aid::Grid), int(aids::GridMode::Thirds));
    QCOMPARE(stateOf(Aid::Histogram), 1);
    QCOMPARE(stateOf(Aid::Share), aids::OnionSkin::kMostShare);
}

// The camera refuses the focus drive: the status line says so; the lens, the aids and live view
// go on as they were. The next step that works clears the status.
void AidsWindowTest::refusedFocusDriveShowsInTheStatusOnly() {
    // A medium focus step is 10, so a drive that works takes the lens from 600 to 610.
    kestrel_sim::setLensPosition(600);
    QTest::keyClick(Form2, Qt::Key_H);
    // The simulated camera fails the drive-focus command as busy until the faults are cleared.
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_DRIVE_FOCUS, KCS_ERR_DEVICE_BUSY);
    QString refused;
    int lensAfterRefusal = -1;
    QString afterSuccess;
    LiveViewSteps steps;
    steps
        .then([&] {
            QTest::keyClick(Form2, Qt::Key_Period);
            refused = status();
            lensAfterRefusal = kestrel_sim::lensPosition();
            // The faults are cleared inside the same step, so the next step's drive goes through.
            kestrel_sim::clearFaults();
        })
        .then([&] {
            QTest::keyClick(Form2, Qt::Key_Period);
            afterSuccess = status();
        });
    QVERIFY2(steps.run(), qPrintable(steps.notReached()));
    QCOMPARE(refused,
             QStringLiteral("Focus drive refused by the camera: not in live view, or busy"));
    QCOMPARE(lensAfterRefusal, 600);
    QCOMPARE(afterSuccess, QString());
    // Only the second press moved the lens.
    QCOMPARE(kestrel_sim::lensPosition(), 610);
    // The histogram stays on after the refusal.
    QCOMPARE(stateOf(Aid::Histogram), 1);
}

void AidsWindowTest::badInputSkipsTheAidForTheFrame_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("line");
    QTest::newRow("frame size not the header's")
        << "size"
        << "live-view aids: frame 640x360 does not match its header's 768x512";
    QTest::newRow("zoom region outside the frame")
        << "zoom"
        << "magnifier: region 1200x800 at (5000, 3500) outside the frame 6000x4000";
    QTest::newRow("AF point outside the frame")
        << "af"
        << "magnifier: AF frame centre (7000, 200) outside the frame 6000x4000";
    QTest::newRow("picture that does not decode")
        << "onion"
        << "onion skin: the last picture could not be decoded";
}

// Two frames with the fault: one debug line, both pictures shown at the view's size.
void AidsWindowTest::badInputSkipsTheAidForTheFrame() {
    QFETCH(QString, fault);
    QFETCH(QString, line);
    const QByteArray jpeg = syntheticFrame();
    control::LiveViewFrame frame = frameOf(jpeg);
    LiveViewRenderer& renderer = Form2->liveViewRenderer();
    aids::AidSettings settings;
    settings.histogram = true;
    // The comma operator sets both sides, giving a size that differs from the 640 x 360 frame.
    if (fault == QLatin1String("size"))
        frame.lens.frameWidth = 768, frame.lens.frameHeight = 512;
    if (fault == QLatin1String("zoom"))
        frame.lens.shown = {5000, 3500, 1200, 800};
    if (fault == QLatin1String("af"))
        frame.lens.afPoint = {6900, 100, 200, 200};
    if (fault == QLatin1String("onion")) {
        settings.onionSkin = true;
        // An empty image stands for a picture that could not be decoded.
        renderer.aids().onionSkin().setPicture(QImage());
    }
    renderer.aids().setSettings(settings);
    for (int shown = 0; shown < 2; ++shown) {
        const QImage picture = renderer.render(frame, QSizeF(640, 360), 1, QPoint(320, 180));
        QCOMPARE(picture.size(), QSize(640, 360));
        // With the bad AF point, asking to magnify on each frame logs the reason once per frame.
        if (fault == QLatin1String("af"))
            Form2->runAid({AidAction::Magnify});
    }
    // The "\n" restricts matches to whole line endings. Two frames give one line, except the AF
    // case, which logs two.
    QCOMPARE(linesSaying(line.toStdString() + "\n"), fault == QLatin1String("af") ? 2 : 1);
    // Only the size fault skips the histogram; with the other faults it still counts pixels.
    QCOMPARE(renderer.aids().histogram().pixelCount() > 0, fault != QLatin1String("size"));
    // No fault leaves the magnifier magnified.
    QVERIFY(!renderer.magnifier().magnified());
}

CAMERA_REMOTE_TEST_MAIN(AidsWindowTest)
#include "aids_window_test.moc"
