// KestrelCamera shooting settings: the allowed values and the value in force of ISO, image
// quality, white balance, live-view AF mode and exposure compensation, and setting a listed
// value.
#include "kestrel_camera.h"

#include "kestrel_setting_names.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"

#include <algorithm>
#include <cstdio>

namespace {

// Reads the value in force; false when it cannot be read. Never reads more than the
// 4-byte value, whatever size the camera reports.
bool readCurrentValue(KcsRef camera, uint32_t property, int32_t& value) {
    uint32_t dataType = 0;
    uint32_t size = 0;
    KcsGetPropertySize(camera, property, 0, &dataType, &size);
    return KcsGetPropertyData(camera, property, 0, std::min<uint32_t>(size, sizeof value),
                              &value) == KCS_OK;
}

} // namespace

// The shared path of all five settings. It reads the value in force, fetches the description into
// desc, caps the count at the caller's slot capacity and calls makeEntry for each listed value so
// that the caller can fill its name table. current ends 1-based. Example: for values {10, 20, 30}
// with 20 in force, current is 2; with 25 in force, or when the value cannot be read, it is 0.
template <typename MakeEntry>
void KestrelCamera::listSetting(uint32_t property, PropertyDesc& desc, int32_t& count,
                                int32_t& current, int32_t capacity, const char* descError,
                                MakeEntry makeEntry) {
    int32_t value = 0;
    const bool haveValue = readCurrentValue(camera, property, value);
    // A failure here is only logged, and the loop below still runs on desc as it stands.
    if (KcsGetPropertyDesc(camera, property, &desc) != KCS_OK)
        platform::debugOutput(descError);
    // A negative numElements becomes 0, and one above capacity is cut to capacity, so makeEntry
    // never gets an index past the name slots.
    count = std::clamp(desc.numElements, 0, capacity);
    current = -1; // no entry selected when the value in force is not among the choices
    for (int32_t i = 0; i < count; ++i) {
        // If a value is listed twice, the later position is the one kept.
        if (haveValue && desc.values[i] == value)
            current = i;
        makeEntry(i, desc.values[i]);
    }
    // Turns the 0-based index, or -1 when none matched, into the 1-based position, where 0 means
    // none matched.
    current += 1;
}

// position is 0-based, unlike the 1-based current that listSetting reports. It is checked against
// the count from the last listSetting for this property, and an out-of-range position is refused
// before the camera is touched, with the refusal kept in lastResult.
KcsError KestrelCamera::setListedValue(uint32_t property, const PropertyDesc& desc, int32_t count,
                                       int32_t position) {
    if (position < 0 || position >= count) {
        lastResult = KCS_ERR_INVALID_PARAMETER;
        return lastResult;
    }
    const int32_t value = desc.values[position];
    // Writes the 4-byte value taken from the listed choices, never an arbitrary number.
    lastResult = KcsSetPropertyData(camera, property, 0, sizeof value, &value);
    return lastResult;
}

void KestrelCamera::listIso() {
    listSetting(KCS_PROP_ISO, isoDesc, isoCount, isoCurrent, kSettingNameCount,
                "error at KcsGetPropertyDesc\n", [this](int32_t i, int32_t value) {
                    // snprintf with "%s" copies the text and cuts it to fit kSettingNameLength,
                    // terminator included.
                    std::snprintf(isoNames[i], kSettingNameLength, "%s", isoName(value));
                });
}

void KestrelCamera::listQuality() {
    listSetting(KCS_PROP_IMAGE_QUALITY, qualityDesc, qualityCount, qualityCurrent,
                kSettingNameCount, "error at KcsGetPropertyDesc ImageQuality\n",
                [this](int32_t i, int32_t value) {
                    // Logs each raw quality value in hex beside its list index.
                    platform::debugPrintf("%d : %lx", i,
                                          static_cast<unsigned long>(static_cast<uint32_t>(value)));
                    std::snprintf(qualityNames[i], kSettingNameLength, "%s",
                                  qualityName(static_cast<uint32_t>(value)).c_str());
                });
}

void KestrelCamera::listWhiteBalance() {
    listSetting(
        KCS_PROP_WHITE_BALANCE, whiteBalanceDesc, whiteBalanceCount, whiteBalanceCurrent,
        kWhiteBalanceNameSlots, "error at KcsGetPropertyDesc WhiteBalance\n",
        [](int32_t i, int32_t value) { whiteBalanceNamePtrs[i] = whiteBalanceName(value); });
}

void KestrelCamera::listAfMode() {
    listSetting(KCS_PROP_LIVE_VIEW_AF_MODE, afModeDesc, afModeCount, afModeCurrent,
                kAfModeNameSlots, "error at KcsGetPropertyDesc\n",
                [](int32_t i, int32_t value) { afModeNamePtrs[i] = afModeName(value); });
}

// The steps stay in exposureDesc.values; the window names them.
void KestrelCamera::listExposure() {
    // The entry callback does nothing, so this call fills only exposureDesc, exposureCount and
    // exposureCurrent.
    listSetting(KCS_PROP_EXPOSURE_COMPENSATION, exposureDesc, exposureCount, exposureCurrent,
                kSettingNameCount, "error at KcsGetPropertyDesc ExposureCompensation\n",
                [](int32_t, int32_t) {});
}

// Each setter takes the 0-based position in the list that its list call made last.
KcsError KestrelCamera::setIso(int32_t position) {
    return setListedValue(KCS_PROP_ISO, isoDesc, isoCount, position);
}

KcsError KestrelCamera::setQuality(int32_t position) {
    return setListedValue(KCS_PROP_IMAGE_QUALITY, qualityDesc, qualityCount, position);
}

KcsError KestrelCamera::setWhiteBalance(int32_t position) {
    return setListedValue(KCS_PROP_WHITE_BALANCE, whiteBalanceDesc, whiteBalanceCount, position);
}

KcsError KestrelCamera::setAfMode(int32_t position) {
    return setListedValue(KCS_PROP_LIVE_VIEW_AF_MODE, afModeDesc, afModeCount, position);
}

KcsError KestrelCamera::setExposure(int32_t position) {
    return setListedValue(KCS_PROP_EXPOSURE_COMPENSATION, exposureDesc, exposureCount, position);
}
