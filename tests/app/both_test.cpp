// "Both" with a Kestrel and a Heron camera: each picture saved under its name, and a capture
// that fails shown as "capture error" without the name of an earlier file.
#include "app_test_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "window_globals.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace app_test;

class BothTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void eachCameraShowsItsFile();
    void failedCaptureShowsCaptureError_data();
    void failedCaptureShowsCaptureError();
    void eachCameraShootsWithItsOwnQuality_data();
    void eachCameraShootsWithItsOwnQuality();
    void heronShutterRefusedEndsAtOnce();
    void heronPictureLeftOnTheCameraIsShown();

  private:
    heron_sim::Control* heron_ = nullptr;
};

void BothTest::init() {
    resetProgramState();
    heron_ = &useHeronCamera(1);
    for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("heron.hmd"))
            QFile::remove(name);
    createWindows();
    showMainWindow();
    theCamera->itemWaitLimitMs = 200;
}

void BothTest::cleanup() {
    destroyWindows();
}

void BothTest::eachCameraShowsItsFile() {
    click("Both");
    QCOMPARE(widget<QLabel>("Label7")->text(), QStringLiteral("KST_0001.JPG"));
    QCOMPARE(widget<QLabel>("Label2")->text(), QStringLiteral("Image001.jpg"));
    QCOMPARE(widget<QLabel>("Label1")->text(), QString());
    QVERIFY(QFile::exists(QStringLiteral("KST_0001.JPG")));
    QVERIFY(QFile::exists(QStringLiteral("Image001.jpg")));
}

void BothTest::failedCaptureShowsCaptureError_data() {
    QTest::addColumn<bool>("kestrelFails");
    QTest::newRow("Kestrel download fails") << true;
    QTest::newRow("Heron transfer refused") << false;
}

// The first "Both" succeeds; in the second one camera's picture stays on it.
void BothTest::failedCaptureShowsCaptureError() {
    QFETCH(bool, kestrelFails);
    click("Both");
    if (kestrelFails)
        kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER);
    else
        heron_->failCommand(HMD_CMD_CAP_START, kCapability_Transfer, false, HMD_ERR_BUSY, 1);
    click("Both");
    QCOMPARE(widget<QLabel>("Label1")->text(), QStringLiteral("capture error"));
    QCOMPARE(widget<QLabel>("Label7")->text(),
             kestrelFails ? QString() : QStringLiteral("KST_0002.JPG"));
    QCOMPARE(widget<QLabel>("Label2")->text(),
             kestrelFails ? QStringLiteral("Image002.jpg") : QString());
    if (kestrelFails)
        QCOMPARE(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0002.JPG"});
    else
        QCOMPARE(heron_->items().size(), size_t{1});
}

void BothTest::eachCameraShootsWithItsOwnQuality_data() {
    QTest::addColumn<QString>("twoFileCamera");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("Heron raw and JPEG, Kestrel active")
        << "Heron" << QStringList{"Image001.hrw", "Image001.jpg", "KST_0001.JPG"};
    QTest::newRow("Kestrel raw and JPEG, Heron active")
        << "Kestrel" << QStringList{"Image001.jpg", "KST_0001.JPG", "KST_0001.KR2"};
}

// The camera with a two-file quality is not the active one: its second file still reaches
// the PC, and no picture stays on either camera.
void BothTest::eachCameraShootsWithItsOwnQuality() {
    QFETCH(QString, twoFileCamera);
    QFETCH(QStringList, files);
    if (twoFileCamera == QLatin1String("Kestrel"))
        kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {0x0013FF0F, 0x00640013},
                                        0x00640013);
    click("Heron");
    if (twoFileCamera == QLatin1String("Heron")) {
        auto* qualities = widget<QComboBox>("CompLevel");
        qualities->setCurrentIndex(qualities->findText(QStringLiteral("+"), Qt::MatchContains));
        click("Kestrel");
    }
    QCOMPARE(imagesPerShot, 1);
    click("Both");
    QCOMPARE(widget<QLabel>("Label1")->text(), QString());
    QStringList written = QDir::current().entryList(QDir::Files | QDir::Hidden);
    written.removeAll(QStringLiteral("heron.hmd"));
    QCOMPARE(written, files);
    QVERIFY(kestrel_sim::bufferFileNames().empty());
    QVERIFY(heron_->items().empty());
    QCOMPARE(imagesPerShot, 1);
}

// The Heron camera refuses its shutter: "Both" does not wait for a Heron picture.
void BothTest::heronShutterRefusedEndsAtOnce() {
    heron_->failCommand(HMD_CMD_CAP_START, kCapability_CaptureToMemory, false, HMD_START_REFUSED,
                        1);
    click("Both");
    QCOMPARE(widget<QLabel>("Label1")->text(), QStringLiteral("capture error"));
    QCOMPARE(widget<QLabel>("Label7")->text(), QStringLiteral("KST_0001.JPG"));
    QCOMPARE(widget<QLabel>("Label2")->text(), QString());
    QVERIFY(debugText().find("no new item from the camera\n") == std::string::npos);
    QVERIFY(heron_->items().empty());
}

// The Heron camera is active with a raw-and-JPEG quality and a poll of its module fails while
// "Both" reads that quality: a Heron picture that stays on the camera is shown as a failure.
void BothTest::heronPictureLeftOnTheCameraIsShown() {
    click("Heron");
    auto* qualities = widget<QComboBox>("CompLevel");
    qualities->setCurrentIndex(qualities->findText(QStringLiteral("+"), Qt::MatchContains));
    heron_->failPolls(HMD_ERR_BUSY, 1);
    click("Both");
    QVERIFY2(heron_->items().empty() ||
                 widget<QLabel>("Label1")->text() == QStringLiteral("capture error"),
             "a Heron picture stayed on the camera and no failure was shown");
}

CAMERA_REMOTE_TEST_MAIN(BothTest)
#include "both_test.moc"
