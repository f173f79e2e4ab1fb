// HeronCamera shooting settings: the name lists of ISO, quality, image size and white balance,
// the AF mode codes, the AF area and the exposure compensation steps, setting a position, the
// contrast AF command and the battery level.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "heron_tables.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Largest list block taken from the camera: a count beyond it is a broken answer.
constexpr uint64_t kLargestList = uint64_t{1} << 20;

const char* afModeName(uint32_t code) {
    return code < kHeronAfModeNameCount ? heronAfModeNames[code] : "";
}

void logDescription(RefObj* node, uint32_t capability) {
    if (const CapInfo* info = getCapInfo(node, capability))
        platform::debugPrintf("[%.*s]\n",
                              static_cast<int>(strnlen(info->description, HMD_TEXT_LENGTH)),
                              info->description);
}

// Reads a list capability: the CapEnum, then its elements. False on any failure.
bool readList(RefObj* source, uint32_t capability, CapEnum& list,
              std::vector<unsigned char>& elements) {
    const uint64_t serial = source->serial;
    if (!capGet(source, capability, HMD_DATA_CAP_ENUM_PTR, &list, sizeof list))
        return false;
    const uint64_t size = uint64_t{list.count} * list.elementSize;
    if (size > kLargestList)
        return false;
    elements.assign(size, 0);
    if (size == 0)
        return true;
    return capGetArray(liveNode(serial), capability, HMD_DATA_CAP_ENUM_PTR, list,
                       offsetof(CapEnum, data), elements) != 0;
}

// Splits a block of NUL-terminated names into the table, within the block's bytes (the count)
// and within the table; a last name without its NUL ends at the block's end.
int32_t fillNames(const std::vector<unsigned char>& block, uint32_t count, const NameTable& table) {
    const std::size_t end = std::min<std::size_t>(count, block.size());
    const auto* bytes = reinterpret_cast<const char*>(block.data());
    int32_t names = 0;
    for (std::size_t offset = 0; offset < end;) {
        const std::size_t length = strnlen(bytes + offset, end - offset);
        const std::string name(bytes + offset, length);
        platform::debugPrintf("%2d. %s\n", static_cast<int>(names + 1), name.c_str());
        if (names < table.entries) {
            char* entry = table.first + static_cast<std::size_t>(names) * table.length;
            const std::size_t kept = std::min<std::size_t>(length, table.length - 1);
            std::memcpy(entry, name.data(), kept);
            entry[kept] = '\0';
            ++names;
        }
        offset += length + 1;
    }
    return names;
}

} // namespace

void HeronCamera::listNames(uint32_t capability, const NameTable& table, int32_t& count,
                            int32_t& current) {
    RefObj* source = findSource();
    if (!checkCapOperation(source, capability, HMD_OP_GET))
        return;
    CapEnum list{};
    std::vector<unsigned char> block;
    if (!readList(source, capability, list, block))
        return;
    logDescription(findSource(), capability);
    count = list.count != 0 ? fillNames(block, list.count, table) : 0;
    platform::debugPrintf("Current Setting: %d\n", static_cast<int>(list.current + 1));
    current = static_cast<int32_t>(list.current + 1);
}

void HeronCamera::listIso() {
    listNames(kCapability_Iso,
              NameTable{isoNames[0], kHeronSettingNameCount, kHeronSettingNameLength}, isoCount,
              isoCurrent);
}

void HeronCamera::listQuality() {
    listNames(kCapability_Quality,
              NameTable{qualityNames[0], kHeronSettingNameCount, kHeronSettingNameLength},
              qualityCount, qualityCurrent);
}

void HeronCamera::listImageSize() {
    listNames(kCapability_ImageSize,
              NameTable{imageSizeNames[0], kImageSizeNameCount, kImageSizeNameLength},
              imageSizeCount, imageSizeCurrent);
}

void HeronCamera::listWhiteBalance() {
    listNames(kCapability_WhiteBalance,
              NameTable{heronWhiteBalanceNames[0], kHeronWhiteBalanceNameCount,
                        kHeronWhiteBalanceNameLength},
              whiteBalanceCount, whiteBalanceCurrent);
}

// The AF mode codes: afModeCount never exceeds what afModeIds holds, whichever way the read
// ends; a code without a name keeps its place.
void HeronCamera::listAfMode() {
    RefObj* source = findSource();
    if (!hasCapability(source, kCapability_AfMode, HMD_CAP_TYPE_LIST, HMD_OP_GET))
        return;
    const uint64_t serial = source->serial;
    CapEnum list{};
    if (!capGet(source, kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, &list, sizeof list))
        return;
    const uint64_t size = uint64_t{list.count} * list.elementSize;
    if (list.elementSize != sizeof(uint32_t) || size > kLargestList)
        return;
    afModeCount = static_cast<int32_t>(std::min<uint32_t>(list.count, kAfModeIdCount));
    std::vector<unsigned char> elements(size);
    if (size != 0 && !capGetArray(liveNode(serial), kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, list,
                                  offsetof(CapEnum, data), elements))
        return;
    logDescription(findSource(), kCapability_AfMode);
    platform::debugPrintf("Current Setting: %ld\n", static_cast<long>(list.current) + 1);
    afModeCount = static_cast<int32_t>(std::min<std::size_t>(
        {list.count, elements.size() / sizeof(uint32_t), std::size_t{kAfModeIdCount}}));
    for (int32_t i = 0; i < afModeCount; ++i) {
        uint32_t code = 0;
        std::memcpy(&code, elements.data() + sizeof code * i, sizeof code);
        platform::debugPrintf("%d : %d : %s\n", static_cast<int>(i), static_cast<int>(code),
                              afModeName(code));
        afModeIds[i] = code;
    }
    platform::debugPrintf("0:%d 1:%d\n", static_cast<int>(afModeIds[0]),
                          static_cast<int>(afModeIds[1]));
    afModeCurrent = static_cast<int32_t>(list.current);
    platform::debugPrintf("nofafmode:%d afinde:%d\n", static_cast<int>(afModeCount),
                          static_cast<int>(afModeCurrent));
}

// The AF area in force; -1 when it cannot be read, so that the window selects nothing.
void HeronCamera::listAfArea() {
    RefObj* source = findSource();
    if (!hasCapability(source, kCapability_AfArea, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET))
        return;
    uint32_t value = 0;
    const bool read = capGet(source, kCapability_AfArea, HMD_DATA_UINT32_PTR, &value, sizeof value);
    afAreaCount = kAfAreaNameCount;
    afAreaCurrent = read ? static_cast<int32_t>(value) : -1;
    platform::debugPrintf("nofafarea:%d afareainde:%d\n", static_cast<int>(afAreaCount),
                          static_cast<int>(afAreaCurrent));
}

// The steps in thirds of an EV, as many as exposureSteps holds; exposureCurrent is 1-based, 0
// when the camera's position names no step. A list that cannot be read lists no step.
void HeronCamera::listExposure() {
    exposureCount = 0;
    exposureCurrent = 0;
    RefObj* source = findSource();
    if (!hasCapability(source, kCapability_ExposureCompensation, HMD_CAP_TYPE_LIST, HMD_OP_GET))
        return;
    CapEnum list{};
    std::vector<unsigned char> elements;
    if (!readList(source, kCapability_ExposureCompensation, list, elements) ||
        list.elementSize != sizeof(int32_t))
        return;
    exposureCount = static_cast<int32_t>(std::min<std::size_t>(
        {list.count, elements.size() / sizeof(int32_t), std::size_t{kHeronExposureStepCount}}));
    std::memcpy(exposureSteps, elements.data(), sizeof(int32_t) * exposureCount);
    if (list.current < static_cast<uint32_t>(exposureCount))
        exposureCurrent = static_cast<int32_t>(list.current) + 1;
}

// A position from the window's list; no selection (-1) sends nothing.
void HeronCamera::setPosition(uint32_t capability, int32_t position) {
    if (position >= 0)
        capSetValue(findSource(), capability, static_cast<uint32_t>(position));
}

void HeronCamera::setIso(int32_t position) {
    setPosition(kCapability_Iso, position);
}

void HeronCamera::setQuality(int32_t position) {
    setPosition(kCapability_Quality, position);
}

void HeronCamera::setImageSize(int32_t position) {
    setPosition(kCapability_ImageSize, position);
}

void HeronCamera::setWhiteBalance(int32_t position) {
    setPosition(kCapability_WhiteBalance, position);
}

void HeronCamera::setAfArea(int32_t position) {
    setPosition(kCapability_AfArea, position);
}

void HeronCamera::setExposure(int32_t position) {
    setPosition(kCapability_ExposureCompensation, position);
}

void HeronCamera::setAfMode(int32_t position) {
    if (position < 0)
        return;
    CapEnum mode{};
    mode.current = static_cast<uint32_t>(position);
    capSetRecord(findSource(), kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, &mode, sizeof mode);
}

void HeronCamera::autoFocus() {
    if (liveViewRunning == 0)
        return;
    if (!capSetValue(findSource(), kCapability_ContrastAf, 0))
        platform::debugOutput("contrast AF command failed\n");
}

int32_t HeronCamera::batteryLevel() {
    RefObj* source = findSource();
    if (!hasCapability(source, kCapability_Battery, HMD_CAP_TYPE_INTEGER, HMD_OP_GET))
        return 0;
    int32_t level = 0;
    if (!capGet(source, kCapability_Battery, HMD_DATA_INT32_PTR, &level, sizeof level))
        return 0;
    return level;
}
