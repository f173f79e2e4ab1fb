// The capture commands: "Take Picture", "To File", "Both" and "AF".
#include "camera/camera.h"
#include "driver_text.h"
#include "image_decoding.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "window_globals.h"

#include <algorithm>
#include <cstring>

namespace {

// Files one shot of the camera makes at the quality it has in force (read afresh from the
// camera): two when the quality's name holds "+".
template <class Driver> int32_t filesPerShot(Driver& driver) {
    driver.listQuality();
    const int32_t current = driver.qualityCurrent;
    if (current < 1 || current > std::min<int32_t>(driver.qualityCount, kSettingNameCount))
        return 1;
    const char* name = driver.qualityNames[current - 1];
    return std::memchr(name, '+', strnlen(name, kSettingNameLength)) != nullptr ? 2 : 1;
}

} // namespace

void TForm1::ToBoxClick() {
    const CameraUse use(cameraLifetime);
    const RunningCommand command(runningCommands);
    if (!use)
        return;
    showBatteryBar(theCamera->batteryLevel());
    ui->transferprogress->setValue(0);
    theCamera->takePicture();
    if (!use)
        return;
    if (theCamera->getCaptureResult() == 0) {
        ui->Label1->setText(QStringLiteral("capture error"));
        return;
    }
    showCapturedPicture();
}

// Shows the picture delivered into memory, or the fallback picture when it does not decode.
void TForm1::showCapturedPicture() {
    const int32_t size = theCamera->getImageBufferSize();
    ui->Label1->setText(QStringLiteral("size:%1").arg(size));
    const QImage picture = decodePicture(theCamera->getImageBuffer(), size);
    if (!picture.isNull()) {
        ui->Image1->setImage(picture);
        return;
    }
    ui->Label1->setText(QStringLiteral("can't display"));
    ui->Image1->setImage(QImage(QStringLiteral(":/PngImage_1"), "PNG"));
}

void TForm1::ToFileClick() {
    const CameraUse use(cameraLifetime);
    const RunningCommand command(runningCommands);
    if (!use)
        return;
    ui->transferprogress->setValue(0);
    savedFileNames[0][0] = '\0';
    savedFileNames[1][0] = '\0';
    theCamera->takePictureToFile();
    if (!use)
        return;
    if (theCamera->getCaptureResult() == 0) {
        ui->Label1->setText(QStringLiteral("capture error"));
        return;
    }
    showBatteryBar(theCamera->batteryLevel());
    platform::debugPrintf("filename in fname is [%.*s]\n",
                          static_cast<int>(strnlen(fname, kFileNameLength)), fname);
    ui->Label2->setText(savedFileName(0));
    ui->Label7->setText(savedFileName(1));
    update();
}

// Both cameras at once: the Heron picture is taken first and downloaded last. Each camera's
// shot is waited for with the files its own quality makes (the lists show the active
// camera's only). A camera whose capture failed shows no file name (the names left from
// earlier captures are not its), and "capture error" tells that its picture stayed on it.
void TForm1::BothClick() {
    const CameraUse use(cameraLifetime);
    const RunningCommand command(runningCommands);
    if (!use)
        return;
    const int32_t activeFiles = imagesPerShot;
    const int32_t kestrelFiles = filesPerShot<KestrelCamera>(*theCamera);
    const int32_t heronFiles = filesPerShot<HeronCamera>(*theCamera);
    theCamera->HeronCamera::triggerCapture();
    if (!use)
        return;
    imagesPerShot = kestrelFiles;
    theCamera->KestrelCamera::takePictureToFile();
    imagesPerShot = activeFiles;
    if (!use)
        return;
    const bool kestrelSaved = theCamera->KestrelCamera::captureOk != 0;
    ui->Label7->setText(kestrelSaved ? savedFileName(0) : QString());
    imagesPerShot = heronFiles;
    theCamera->HeronCamera::downloadCaptured();
    imagesPerShot = activeFiles;
    if (!use)
        return;
    const bool heronSaved = theCamera->HeronCamera::captureOk != 0;
    ui->Label2->setText(heronSaved ? savedFileName(0) : QString());
    if (!kestrelSaved || !heronSaved)
        ui->Label1->setText(QStringLiteral("capture error"));
}

void TForm1::ColorButton1Click() {
    const CameraUse use(cameraLifetime);
    const RunningCommand command(runningCommands);
    if (!use)
        return;
    theCamera->autoFocus();
}
