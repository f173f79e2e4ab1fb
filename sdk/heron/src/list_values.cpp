/*
 * Answers the list capabilities from one internal form. listOf turns the call's capability into a
 * ListValue holding the raw element bytes, the count, the current position and the element size.
 * getListShape and getListElements each rebuild that value on every call, so they agree only while
 * the settings stay unchanged between them. setListPosition does not use that form: it checks the
 * position against the live settings and stores it only in the Run phase.
 */
#include "list_values.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace heron_module {
namespace {

// The elements are held as bytes ready to copy out. count is in elements, which for a name list is
// the block's byte length.
struct ListValue {
    std::vector<unsigned char> elements;
    uint32_t count;
    uint32_t current;
    uint16_t elementSize;
};

// Copies the words as four-byte elements in host byte order; for example, three words give a
// 12-byte buffer with count 3. The empty check keeps memcpy away from the data pointer of an empty
// vector.
ListValue wordList(const std::vector<uint32_t>& words, uint32_t current) {
    ListValue value{std::vector<unsigned char>(words.size() * 4),
                    static_cast<uint32_t>(words.size()), current, 4};
    if (!words.empty())
        std::memcpy(value.elements.data(), words.data(), value.elements.size());
    return value;
}

std::optional<ListValue> listOf(const Call& call, const Target& target) {
    // Children are answered for any object type, with current 0. Every other list needs a source
    // object.
    if (call.param == kCapability_Children)
        return wordList(childIdsOf(target), 0);
    if (target.object->type != HMD_OBJECT_SOURCE)
        return std::nullopt;
    CameraSettings& settings = target.camera->settings;
    if (call.param == kCapability_AfMode)
        return wordList(settings.afModes, settings.afModeCurrent);
    // The exposure steps are copied one by one into u32 elements, so each step keeps its bit
    // pattern.
    if (call.param == kCapability_ExposureCompensation)
        return wordList(
            std::vector<uint32_t>(settings.exposureSteps.begin(), settings.exposureSteps.end()),
            settings.exposureCurrent);
    const NameList* names = settings.nameList(call.param);
    if (names == nullptr)
        return std::nullopt;
    const std::vector<char>& block = names->block();
    // A name list has one byte per element. A block "A\0BC\0" gives count 5 and element size 1,
    // and current is the name's position, not a byte offset.
    return ListValue{std::vector<unsigned char>(block.begin(), block.end()),
                     static_cast<uint32_t>(block.size()), names->current(), 1};
}

} // namespace

int32_t getListShape(const Call& call, Target& target, Phase phase) {
    std::optional<ListValue> list = listOf(call, target);
    if (!list)
        return HMD_ERR_NOT_SUPPORTED;
    // In the Check phase this only proves the list exists; nothing is written back to the caller.
    if (phase == Phase::Run) {
        CapEnum* value = dataPointer<CapEnum>(call.data);
        value->count = list->count;
        value->current = list->current;
        value->elementSize = list->elementSize;
    }
    return HMD_OK;
}

int32_t getListElements(const Call& call, Target& target, Phase phase) {
    std::optional<ListValue> list = listOf(call, target);
    if (!list)
        return HMD_ERR_NOT_SUPPORTED;
    CapEnum* value = dataPointer<CapEnum>(call.data);
    // The caller must ask for the list's own element size. A nonzero count needs a buffer, while a
    // zero count is accepted without one.
    if (value->elementSize != list->elementSize || (value->count != 0 && value->data == 0))
        return HMD_ERR_INVALID_PARAMETER;
    if (phase == Phase::Run) {
        // Copies at most what the caller asked for. A caller count of 10 against a 3-element list
        // copies 3 and reports count 3.
        uint32_t count = std::min(value->count, list->count);
        if (count != 0) {
            std::memcpy(dataPointer<unsigned char>(value->data), list->elements.data(),
                        size_t{count} * list->elementSize);
        }
        value->count = count;
        value->current = list->current;
    }
    return HMD_OK;
}

int32_t setListPosition(const Call& call, Target& target, Phase phase) {
    if (target.object->type != HMD_OBJECT_SOURCE)
        return HMD_ERR_NOT_SUPPORTED;
    CameraSettings& settings = target.camera->settings;
    if (call.param == kCapability_AfMode) {
        // Only the AF mode reads its position from the CapEnum's current field; the other lists
        // take call.data itself.
        uint32_t position = dataPointer<const CapEnum>(call.data)->current;
        if (position >= settings.afModes.size())
            return HMD_ERR_INVALID_PARAMETER;
        if (phase == Phase::Run)
            settings.afModeCurrent = position;
        return HMD_OK;
    }
    if (call.param == kCapability_ExposureCompensation) {
        // The position must index an existing step; with 7 steps, only 0 to 6 are accepted.
        if (call.data >= settings.exposureSteps.size())
            return HMD_ERR_INVALID_PARAMETER;
        if (phase == Phase::Run)
            settings.exposureCurrent = static_cast<uint32_t>(call.data);
        return HMD_OK;
    }
    NameList* names = settings.nameList(call.param);
    if (names == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    // The position is checked against the parsed names, not the block's length, so it counts names
    // rather than bytes.
    if (call.data >= names->names().size())
        return HMD_ERR_INVALID_PARAMETER;
    if (phase == Phase::Run)
        names->select(static_cast<uint32_t>(call.data));
    return HMD_OK;
}

} // namespace heron_module
