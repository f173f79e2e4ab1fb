// "Take Picture" and "To File" against the simulated Kestrel camera: the labels, the
// picture shown, the files written and the transfer bar.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "image_view.h"
#include "state/shared_state.h"
#include "tform1.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace app_test;

namespace {

// These quality codes are only offered to the simulated camera through setPropertyChoices; the
// tests judge their effect by imagesPerShot, the files written and the labels.
constexpr int32_t kJpegLargeFine = 0x00131F00;
constexpr int32_t kRawOnly = 0x00241F00;
constexpr int32_t kRawPlusJpeg = 0x00640013;

QString labelText(const char* name) {
    return widget<QLabel>(name)->text();
}

// The simulated camera refuses the take-picture command sent through KcsSendCommand, so the next
// capture click fails; resetProgramState in init clears this for the following test.
void refuseCaptures() {
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_TAKE_PICTURE, KCS_ERR_COMMAND_REFUSED);
}

} // namespace

class CaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void takePictureShowsSizeAndPicture();
    void refusedCaptureShowsCaptureError();
    void rawPictureShowsFallback();
    void toFileWritesTwoFilesAndNamesThem();
    void failureAfterSuccessKeepsNames();
};

// Only the program state is reset here; each test sets the camera's quality choices itself and
// then calls createWindows, so Form1's construction reads them.
void CaptureTest::init() {
    resetProgramState();
}

void CaptureTest::cleanup() {
    destroyWindows();
}

// The expected image is decoded from the bytes the simulated camera last produced. A later refused
// capture drops the transfer bar back to 0 but leaves the earlier picture in Image1.
void CaptureTest::takePictureShowsSizeAndPicture() {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kJpegLargeFine}, kJpegLargeFine);
    createWindows();
    click("ToBox");
    const std::vector<unsigned char> bytes = kestrel_sim::lastPictureBytes();
    QVERIFY(!bytes.empty());
    QCOMPARE(labelText("Label1"), QStringLiteral("size:%1").arg(bytes.size()));
    QImage expected;
    QVERIFY(expected.loadFromData(bytes.data(), static_cast<int>(bytes.size())));
    QCOMPARE(widget<ImageView>("Image1")->image(), expected);
    QCOMPARE(widget<QProgressBar>("transferprogress")->value(), 100);

    refuseCaptures();
    click("ToBox");
    QCOMPARE(widget<QProgressBar>("transferprogress")->value(), 0);
    QCOMPARE(widget<ImageView>("Image1")->image(), expected);
}

// With no earlier capture, the refused one leaves Image1 with a null image.
void CaptureTest::refusedCaptureShowsCaptureError() {
    createWindows();
    refuseCaptures();
    click("ToBox");
    QCOMPARE(labelText("Label1"), QStringLiteral("capture error"));
    QVERIFY(widget<ImageView>("Image1")->image().isNull());
}

// A raw-only shot cannot be shown, so the window shows the resource picture :/PngImage_1 at 1280 x
// 720 and Label1 reads "can't display".
void CaptureTest::rawPictureShowsFallback() {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kRawOnly}, kRawOnly);
    createWindows();
    click("ToBox");
    QCOMPARE(labelText("Label1"), QStringLiteral("can't display"));
    const QImage shown = widget<ImageView>("Image1")->image();
    QCOMPARE(shown.size(), QSize(1280, 720));
    QCOMPARE(shown, QImage(QStringLiteral(":/PngImage_1")));
}

// Choosing entry 1 of CompLevel alone sets imagesPerShot to 2 and writes kRawPlusJpeg to the
// camera before any capture. One "ToFile" then writes two different files, named in Label2 and
// Label7, in savedFileNames[0] and [1], and the first in the debug output.
void CaptureTest::toFileWritesTwoFilesAndNamesThem() {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kJpegLargeFine, kRawPlusJpeg},
                                    kJpegLargeFine);
    createWindows();
    QCOMPARE(imagesPerShot, 1);
    widget<QComboBox>("CompLevel")->setCurrentIndex(1); // the user picks the two-file quality
    QCOMPARE(imagesPerShot, 2);
    QCOMPARE(kestrel_sim::propertyValue(KCS_PROP_IMAGE_QUALITY), kRawPlusJpeg);
    click("ToFile");
    const QString first = labelText("Label2");
    const QString second = labelText("Label7");
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(first, QString::fromLocal8Bit(savedFileNames[0]));
    QCOMPARE(second, QString::fromLocal8Bit(savedFileNames[1]));
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(second));
    QVERIFY(debugText().find("filename in fname is [" + first.toStdString() + "]\n") !=
            std::string::npos);
}

// After the refused second capture, Label2 still names the first file, while savedFileNames[0] is
// emptied.
void CaptureTest::failureAfterSuccessKeepsNames() {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kJpegLargeFine}, kJpegLargeFine);
    createWindows();
    click("ToFile");
    const QString name = labelText("Label2");
    QVERIFY(!name.isEmpty());
    refuseCaptures();
    click("ToFile");
    QCOMPARE(labelText("Label1"), QStringLiteral("capture error"));
    QCOMPARE(labelText("Label2"), name);
    QCOMPARE(savedFileNames[0][0], '\0');
}

CAMERA_REMOTE_TEST_MAIN(CaptureTest)
#include "capture_test.moc"
