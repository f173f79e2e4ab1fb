// The capture commands: "Take Picture", "To File", a shot to the camera card, "Both" and "AF".
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "saved_files.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cstring>

namespace control {

namespace {

const QString kCaptureError = QStringLiteral("capture error");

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

void CameraControl::addFiles(CommandResult& result, const QList<SavedFile>& files) {
    for (const SavedFile& file : files) {
        result.files << file;
        emit fileSaved(result.command, file);
    }
}

// The picture into memory. With a quality of two files the first goes to a file, whose name
// the result carries.
CommandResult CameraControl::takePicture() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::TakePicture);
    CommandResult result = begin(Command::TakePicture, activeMake());
    reportBattery();
    emit transferProgress(0);
    const bool filesBeside = imagesPerShot > 1;
    if (filesBeside)
        forgetSavedFileNames();
    theCamera->takePicture();
    if (!use)
        return closed(result);
    if (theCamera->getCaptureResult() == 0)
        return fail(result, kCaptureError);
    result.picture = QByteArray(reinterpret_cast<const char*>(theCamera->getImageBuffer()),
                                theCamera->getImageBufferSize());
    if (filesBeside)
        addFiles(result, savedFiles(result.make, kSavedFileNameCount, sessionFolder()));
    return finish(result);
}

CommandResult CameraControl::takePictureToCard() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::TakePictureToCard);
    CommandResult result = begin(Command::TakePictureToCard, activeMake());
    theCamera->takePictureToCard();
    if (!use)
        return closed(result);
    if (theCamera->getCaptureResult() == 0)
        return fail(result, kCaptureError);
    reportBattery();
    return finish(result);
}

bool CameraControl::lastShotRefusedBusy() const {
    return theCamera != nullptr && !lifetime_.destroyed() && theCamera->getShutterBusy();
}

CommandResult CameraControl::takePictureToFile() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::TakePictureToFile);
    CommandResult result = begin(Command::TakePictureToFile, activeMake());
    emit transferProgress(0);
    forgetSavedFileNames();
    theCamera->takePictureToFile();
    if (!use)
        return closed(result);
    if (theCamera->getCaptureResult() == 0)
        return fail(result, kCaptureError);
    reportBattery();
    platform::debugPrintf("filename in fname is [%.*s]\n",
                          static_cast<int>(strnlen(fname, kFileNameLength)), fname);
    addFiles(result, savedFiles(result.make, kSavedFileNameCount, sessionFolder()));
    return finish(result);
}

// Both cameras at once: the Heron picture is taken first and downloaded last. Each camera's
// shot is waited for with the files its own quality makes (the lists show the active
// camera's only). A camera whose capture failed contributes no file (the names left from
// earlier captures are not its), and "capture error" tells that its picture stayed on it.
CommandResult CameraControl::takeBoth() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::Both);
    CommandResult result = begin(Command::Both, Make::Both);
    const int32_t activeFiles = imagesPerShot;
    const int32_t kestrelFiles = filesPerShot<KestrelCamera>(*theCamera);
    const int32_t heronFiles = filesPerShot<HeronCamera>(*theCamera);
    theCamera->HeronCamera::triggerCapture();
    if (!use)
        return closed(result);
    imagesPerShot = kestrelFiles;
    theCamera->KestrelCamera::takePictureToFile();
    imagesPerShot = activeFiles;
    if (!use)
        return closed(result);
    const bool kestrelSaved = theCamera->KestrelCamera::captureOk != 0;
    if (kestrelSaved)
        addFiles(result, savedFiles(Make::Kestrel, kestrelFiles, sessionFolder()));
    forgetSavedFileNames();
    imagesPerShot = heronFiles;
    theCamera->HeronCamera::downloadCaptured();
    imagesPerShot = activeFiles;
    if (!use)
        return closed(result);
    const bool heronSaved = theCamera->HeronCamera::captureOk != 0;
    if (heronSaved)
        addFiles(result, savedFiles(Make::Heron, heronFiles, sessionFolder()));
    if (!kestrelSaved || !heronSaved)
        return fail(result, kCaptureError);
    return finish(result);
}

CommandResult CameraControl::autoFocus() {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::AutoFocus);
    CommandResult result = begin(Command::AutoFocus, activeMake());
    theCamera->autoFocus();
    if (!use)
        return closed(result);
    return finish(result);
}

} // namespace control
