// Kestrel property choice lists and their counts: the description the SDK reports for ISO,
// quality, white balance or AF mode (element count possibly negative or beyond its 128 values,
// a value in force that is no choice, a failing read), listed by the driver and set at a
// position. The input: property (u8), flags (u8: bit 0 count given, bit 1 description fails),
// the count (i32), the value in force (i32), the set position (i32), then the values (i32).
#include "check.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_camera.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "tape.h"

#include <QCoreApplication>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMostValues = 160;

struct Setting {
    uint32_t property;
    void (KestrelCamera::*list)();
    KcsError (KestrelCamera::*set)(int32_t);
    int32_t KestrelCamera::*count;
    int32_t KestrelCamera::*current;
    int32_t capacity;
};

const Setting kSettings[] = {
    {KCS_PROP_ISO, &KestrelCamera::listIso, &KestrelCamera::setIso, &KestrelCamera::isoCount,
     &KestrelCamera::isoCurrent, kSettingNameCount},
    {KCS_PROP_IMAGE_QUALITY, &KestrelCamera::listQuality, &KestrelCamera::setQuality,
     &KestrelCamera::qualityCount, &KestrelCamera::qualityCurrent, kSettingNameCount},
    {KCS_PROP_WHITE_BALANCE, &KestrelCamera::listWhiteBalance, &KestrelCamera::setWhiteBalance,
     &KestrelCamera::whiteBalanceCount, &KestrelCamera::whiteBalanceCurrent,
     kWhiteBalanceNameSlots},
    {KCS_PROP_LIVE_VIEW_AF_MODE, &KestrelCamera::listAfMode, &KestrelCamera::setAfMode,
     &KestrelCamera::afModeCount, &KestrelCamera::afModeCurrent, kAfModeNameSlots},
};

KestrelCamera& openCamera() {
    static int argc = 1;
    static char name[] = "kestrel_setting_lists";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    platform::setSleepHook([](int) {});
    kestrel_sim::reset();
    static KestrelCamera camera;
    return camera;
}

void checkTexts(const KestrelCamera& camera, const Setting& setting) {
    const int32_t count = camera.*setting.count;
    if (setting.property == KCS_PROP_ISO || setting.property == KCS_PROP_IMAGE_QUALITY) {
        const auto& names =
            setting.property == KCS_PROP_ISO ? camera.isoNames : camera.qualityNames;
        for (int32_t i = 0; i < count; ++i)
            FUZZ_CHECK(strnlen(names[i], kSettingNameLength) < kSettingNameLength);
        return;
    }
    const char* const* pointers =
        setting.property == KCS_PROP_WHITE_BALANCE ? whiteBalanceNamePtrs : afModeNamePtrs;
    for (int32_t i = 0; i < count; ++i)
        FUZZ_CHECK(pointers[i] != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KestrelCamera& camera = openCamera();
    TapeReader tape(data, size);
    const Setting& setting = kSettings[tape.u8() % std::size(kSettings)];
    const uint8_t flags = tape.u8();
    const int32_t reportedCount = tape.i32();
    const int32_t current = tape.i32();
    const int32_t position = tape.i32();
    std::vector<int32_t> values;
    while (!tape.exhausted() && values.size() < kMostValues)
        values.push_back(tape.i32());

    kestrel_sim::reset();
    kestrel_sim::setPropertyChoices(setting.property, values, current);
    if (flags & 1)
        kestrel_sim::setReportedChoiceCount(setting.property, reportedCount);
    if (flags & 2)
        kestrel_sim::failCall("KcsGetPropertyDesc", 1, KCS_ERR_PROPERTY_UNAVAILABLE);
    (camera.*setting.list)();
    const int32_t count = camera.*setting.count;
    FUZZ_CHECK(count >= 0 && count <= setting.capacity);
    FUZZ_CHECK(camera.*setting.current >= 0 && camera.*setting.current <= count);
    checkTexts(camera, setting);
    const KcsError result = (camera.*setting.set)(position);
    if (position < 0 || position >= count)
        FUZZ_CHECK(result == KCS_ERR_INVALID_PARAMETER);
    return 0;
}
