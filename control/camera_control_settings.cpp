// The settings: each list as the active camera gives it, a choice passed to the camera, and the
// switch between a Kestrel and a Heron camera. The exposure compensation's steps are
// camera_control_exposure.cpp's.
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "driver_text.h"
#include "exposure_names.h"
#include "heron/heron_tables.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"

#include <algorithm>

namespace control {

namespace {

// A count from a driver, kept within the table it describes.
int withinTable(int32_t count, int tableSize) {
    return std::clamp<int32_t>(count, 0, tableSize);
}

// The current position when it names an entry, else none.
SettingChoices choicesOf(QStringList names, int current) {
    const bool named = current >= 0 && current < names.size();
    return {std::move(names), named ? current : -1};
}

QStringList fixedEntries(const char* first, int count, int tableSize, std::size_t length) {
    QStringList names;
    for (int i = 0; i < withinTable(count, tableSize); ++i)
        names << driverText(first + length * i, length);
    return names;
}

QStringList pointerEntries(const char* const* names, int32_t count, int tableSize) {
    QStringList entries;
    for (int i = 0; i < withinTable(count, tableSize); ++i)
        entries << driverText(names[i], kSettingNameLength);
    return entries;
}

SettingChoices isoChoices(Camera& camera) {
    camera.listIso();
    return choicesOf(fixedEntries(camera.getIsoNames(), camera.getIsoCount(), kSettingNameCount,
                                  kSettingNameLength),
                     camera.getIsoIndex() - 1);
}

SettingChoices qualityChoices(Camera& camera) {
    camera.listQuality();
    return choicesOf(fixedEntries(camera.getQualityNames(), camera.getQualityCount(),
                                  kSettingNameCount, kSettingNameLength),
                     camera.getQualityIndex() - 1);
}

SettingChoices imageSizeChoices(HeronCamera& heron) {
    heron.listImageSize();
    return choicesOf(fixedEntries(imageSizeNames[0], heron.imageSizeCount, kImageSizeNameCount,
                                  kImageSizeNameLength),
                     heron.imageSizeCurrent - 1);
}

SettingChoices whiteBalanceChoices(Camera& camera) {
    if (camera.heronActive) {
        HeronCamera& heron = camera;
        heron.listWhiteBalance();
        return choicesOf(fixedEntries(heronWhiteBalanceNames[0], heron.whiteBalanceCount,
                                      kHeronWhiteBalanceNameCount, kHeronWhiteBalanceNameLength),
                         heron.whiteBalanceCurrent - 1);
    }
    KestrelCamera& kestrel = camera;
    kestrel.listWhiteBalance();
    return choicesOf(
        pointerEntries(whiteBalanceNamePtrs, kestrel.whiteBalanceCount, kWhiteBalanceNameSlots),
        kestrel.whiteBalanceCurrent - 1);
}

// Heron AF modes come as codes, each naming an entry of the AF-mode table; the position is
// 0-based.
SettingChoices afModeChoices(Camera& camera) {
    if (camera.heronActive) {
        HeronCamera& heron = camera;
        heron.listAfMode();
        platform::debugPrintf("0:%d 1:%d\n", static_cast<int>(afModeIds[0]),
                              static_cast<int>(afModeIds[1]));
        QStringList names;
        for (int j = 0; j < withinTable(heron.afModeCount, kAfModeIdCount); ++j) {
            const uint32_t code = afModeIds[j];
            names << (code < kHeronAfModeNameCount
                          ? driverText(heronAfModeNames[code], kHeronAfModeNameLength)
                          : QString());
        }
        return choicesOf(names, heron.afModeCurrent);
    }
    KestrelCamera& kestrel = camera;
    kestrel.listAfMode();
    return choicesOf(pointerEntries(afModeNamePtrs, kestrel.afModeCount, kAfModeNameSlots),
                     kestrel.afModeCurrent - 1);
}

SettingChoices afAreaChoices(HeronCamera& heron) {
    heron.listAfArea();
    return choicesOf(
        fixedEntries(afAreaNames[0], kAfAreaNameCount, kAfAreaNameCount, kAfAreaNameLength),
        heron.afAreaCurrent);
}

SettingChoices exposureChoices(const ExposureSteps& steps) {
    QStringList names;
    for (int thirds : steps.thirds)
        names << exposureName(thirds);
    return choicesOf(names, steps.current);
}

} // namespace

bool CameraControl::settingAvailable(Setting setting) const {
    const Make active = activeMake();
    if (setting == Setting::ImageSize || setting == Setting::AfArea)
        return active == Make::Heron;
    return active != Make::None;
}

SettingChoices CameraControl::choices(Setting setting) {
    const CameraUse use(lifetime_);
    if (!use || !settingAvailable(setting))
        return {};
    switch (setting) {
    case Setting::Iso:
        return isoChoices(*theCamera);
    case Setting::Quality: {
        const SettingChoices quality = qualityChoices(*theCamera);
        qualityNames_ = quality.names;
        return quality;
    }
    case Setting::ImageSize:
        return imageSizeChoices(*theCamera);
    case Setting::WhiteBalance:
        return whiteBalanceChoices(*theCamera);
    case Setting::AfMode:
        return afModeChoices(*theCamera);
    case Setting::AfArea:
        return afAreaChoices(*theCamera);
    case Setting::Exposure:
        return exposureChoices(exposureSteps());
    }
    return {};
}

// The quality also tells how many files each shot makes: two when its name holds "+". The
// image size always goes to the Heron camera, the only one that has it.
void CameraControl::select(Setting setting, int position) {
    const CameraUse use(lifetime_);
    if (!use)
        return;
    switch (setting) {
    case Setting::Iso:
        theCamera->setIso(position);
        break;
    case Setting::Quality:
        theCamera->setQuality(position);
        imagesPerShot = qualityNames_.value(position).contains(QLatin1Char('+')) ? 2 : 1;
        break;
    case Setting::ImageSize:
        theCamera->HeronCamera::setImageSize(position);
        break;
    case Setting::WhiteBalance:
        theCamera->setWhiteBalance(position);
        break;
    case Setting::AfMode:
        if (theCamera->kestrelActive)
            theCamera->KestrelCamera::setAfMode(position);
        else if (theCamera->heronActive)
            theCamera->HeronCamera::setAfMode(position);
        break;
    case Setting::AfArea:
        if (theCamera->heronActive)
            theCamera->HeronCamera::setAfArea(position);
        break;
    case Setting::Exposure:
        theCamera->setExposure(position);
        break;
    }
    emit settingSelected(setting, position);
}

void CameraControl::applyCurrentSettings() {
    for (const Setting setting : {Setting::Iso, Setting::Quality, Setting::ImageSize,
                                  Setting::WhiteBalance, Setting::AfMode, Setting::AfArea}) {
        if (!settingAvailable(setting))
            continue;
        const int current = choices(setting).current;
        if (current >= 0)
            select(setting, current);
    }
}

// A switch while a command runs or a movie records is refused: the command's pictures and
// the movie belong to the camera that was active when it started, and its outcome is read
// from that camera. Live view is no such command: the switch ends it.
bool CameraControl::switchCamera(Make make) {
    const CameraUse use(lifetime_);
    if (!use || !present(make) || make == Make::Both || activeMake() == make || busy() ||
        movieRecording())
        return false;
    if (::liveViewRunning)
        liveViewOff();
    theCamera->kestrelActive = make == Make::Kestrel;
    theCamera->heronActive = make == Make::Heron;
    emit activeMakeChanged(make);
    return true;
}

} // namespace control
