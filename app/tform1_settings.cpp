// The settings lists, their change handlers and the switch between a Kestrel and a Heron
// camera.
#include "camera/camera.h"
#include "driver_text.h"
#include "heron/heron_tables.h"
#include "kestrel/kestrel_state.h"
#include "list_filling.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "window_globals.h"

#include <algorithm>

namespace {

// A count from a driver, kept within the table it describes.
int withinTable(int32_t count, int tableSize) {
    return std::clamp<int32_t>(count, 0, tableSize);
}

// Adds the entry and writes it to the debug output as it is, without a line end.
void appendLogged(QComboBox* list, const QString& text) {
    platform::debugOutput(text.toLocal8Bit().toStdString());
    appendEntry(list, text);
}

void appendPointerTable(QComboBox* list, const char* const* names, int32_t count, int tableSize) {
    for (int i = 0; i < withinTable(count, tableSize); ++i)
        appendLogged(list, driverText(names[i], kSettingNameLength));
}

} // namespace

void TForm1::ISOChange() {
    const CameraUse use(cameraLifetime);
    if (use)
        theCamera->setIso(ui->ISO->currentIndex());
}

void TForm1::CompLevelChange() {
    const CameraUse use(cameraLifetime);
    if (!use)
        return;
    const int index = ui->CompLevel->currentIndex();
    theCamera->setQuality(index);
    imagesPerShot = ui->CompLevel->itemText(index).contains(QLatin1Char('+')) ? 2 : 1;
}

void TForm1::Image_SizeChange() {
    const CameraUse use(cameraLifetime);
    if (use)
        theCamera->HeronCamera::setImageSize(ui->Image_Size->currentIndex());
}

void TForm1::White_BalanceChange() {
    const CameraUse use(cameraLifetime);
    if (use)
        theCamera->setWhiteBalance(ui->White_Balance->currentIndex());
}

void TForm1::LiveAFMainChange() {
    const CameraUse use(cameraLifetime);
    if (!use)
        return;
    const int index = ui->LiveAFMain->currentIndex();
    if (theCamera->kestrelActive)
        theCamera->KestrelCamera::setAfMode(index);
    else if (theCamera->heronActive)
        theCamera->HeronCamera::setAfMode(index);
}

void TForm1::LiveAFSubChange() {
    const CameraUse use(cameraLifetime);
    if (use && theCamera->heronActive)
        theCamera->HeronCamera::setAfArea(ui->LiveAFSub->currentIndex());
}

void TForm1::fillIsoAndQualityLists() {
    theCamera->listIso();
    emptyList(ui->ISO);
    const char* isoNames = theCamera->getIsoNames();
    for (int i = 0; i < withinTable(theCamera->getIsoCount(), kSettingNameCount); ++i)
        appendEntry(ui->ISO, driverText(isoNames + kSettingNameLength * i, kSettingNameLength));
    selectEntry(ui->ISO, theCamera->getIsoIndex() - 1);
    emptyList(ui->CompLevel);
    theCamera->listQuality();
    const char* qualityNames = theCamera->getQualityNames();
    for (int j = 0; j < withinTable(theCamera->getQualityCount(), kSettingNameCount); ++j)
        appendLogged(ui->CompLevel,
                     driverText(qualityNames + kSettingNameLength * j, kSettingNameLength));
    selectEntry(ui->CompLevel, theCamera->getQualityIndex() - 1);
}

void TForm1::fillKestrelLists() {
    KestrelCamera& kestrel = *theCamera;
    emptyList(ui->White_Balance);
    kestrel.listWhiteBalance();
    appendPointerTable(ui->White_Balance, whiteBalanceNamePtrs, kestrel.whiteBalanceCount,
                       kWhiteBalanceNameSlots);
    selectEntry(ui->White_Balance, kestrel.whiteBalanceCurrent - 1);
    emptyList(ui->LiveAFMain);
    kestrel.listAfMode();
    appendPointerTable(ui->LiveAFMain, afModeNamePtrs, kestrel.afModeCount, kAfModeNameSlots);
    selectEntry(ui->LiveAFMain, kestrel.afModeCurrent - 1);
}

void TForm1::fillHeronLists() {
    HeronCamera& heron = *theCamera;
    emptyList(ui->Image_Size);
    heron.listImageSize();
    for (int i = 0; i < withinTable(heron.imageSizeCount, kImageSizeNameCount); ++i)
        appendLogged(ui->Image_Size, driverText(imageSizeNames[i], kImageSizeNameLength));
    selectEntry(ui->Image_Size, heron.imageSizeCurrent - 1);
    emptyList(ui->White_Balance);
    heron.listWhiteBalance();
    for (int i = 0; i < withinTable(heron.whiteBalanceCount, kHeronWhiteBalanceNameCount); ++i)
        appendLogged(ui->White_Balance,
                     driverText(heronWhiteBalanceNames[i], kHeronWhiteBalanceNameLength));
    selectEntry(ui->White_Balance, heron.whiteBalanceCurrent - 1);
    emptyList(ui->LiveAFMain);
    heron.listAfMode();
    platform::debugPrintf("0:%d 1:%d\n", static_cast<int>(afModeIds[0]),
                          static_cast<int>(afModeIds[1]));
    for (int j = 0; j < withinTable(heron.afModeCount, kAfModeIdCount); ++j) {
        const uint32_t code = afModeIds[j];
        appendLogged(ui->LiveAFMain,
                     code < kHeronAfModeNameCount
                         ? driverText(heronAfModeNames[code], kHeronAfModeNameLength)
                         : QString());
    }
    selectEntry(ui->LiveAFMain, heron.afModeCurrent);
    emptyList(ui->LiveAFSub);
    heron.listAfArea();
    for (const auto& name : afAreaNames)
        appendLogged(ui->LiveAFSub, driverText(name, kAfAreaNameLength));
    selectEntry(ui->LiveAFSub, heron.afAreaCurrent);
}

// A switch while a command runs or a movie records is refused: the command's pictures and
// the movie belong to the camera that was active when it started, and the window reads its
// outcome from that camera. Live view is no such command: the switch ends it.
bool TForm1::switchRefused() const {
    return runningCommands.any() || movieRecording != 0;
}

void TForm1::KestrelClick() {
    const CameraUse use(cameraLifetime);
    if (!use || ui->Kestrel->isChecked() || switchRefused())
        return;
    if (liveViewRunning)
        switchLiveViewOff();
    ui->Kestrel->setChecked(true);
    theCamera->kestrelActive = true;
    theCamera->heronActive = false;
    showCameraName();
    fillIsoAndQualityLists();
    fillKestrelLists();
    hideHeronControls(true);
    showBatteryBar(theCamera->batteryLevel());
    applyBatteryRule();
}

void TForm1::HeronClick() {
    const CameraUse use(cameraLifetime);
    if (!use || ui->Heron->isChecked() || switchRefused())
        return;
    if (liveViewRunning)
        switchLiveViewOff();
    ui->Heron->setChecked(true);
    theCamera->heronActive = true;
    theCamera->kestrelActive = false;
    hideHeronControls(false);
    showCameraName();
    fillIsoAndQualityLists();
    fillHeronLists();
    showBatteryBar(theCamera->batteryLevel());
}
