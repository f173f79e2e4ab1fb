/*
 * Keeps each camera property in ordered maps keyed by property id. Entries hold the value, the
 * allowed choices and writability. Two separate maps hold sizes and choice counts that the camera
 * reports in place of the true ones. resetDefaults rebuilds the factory entries and drops every
 * reported override. Reads of an unknown property give 0 or nothing, while setValue and setChoices
 * create a missing entry.
 */
#include "property_store.h"

#include "kcsdk.h"

#include <algorithm>

namespace kestrel_sdk {
namespace {

// 0 Auto, then ISO 100 to 12800 in third stops.
const std::vector<int32_t> kIsoChoices = {0x00, 0x48, 0x4B, 0x4D, 0x50, 0x53, 0x55,
                                          0x58, 0x5B, 0x5D, 0x60, 0x63, 0x65, 0x68,
                                          0x6B, 0x6D, 0x70, 0x73, 0x75, 0x78, 0x80};
constexpr int32_t kIso400 = 0x58;

// Single JPEG qualities (second image 0x1F), raw only, and raw plus JPEG.
constexpr int32_t kLargeJpegFine = 0x0013FF0F;
// The first entry is the factory default set in resetDefaults.
const std::vector<int32_t> kQualityChoices = {
    kLargeJpegFine, 0x0012FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F,
    0x0212FF0F,     0x0064FF0F, 0x00640013, 0x00640012, 0x00640213,
};

// Auto, Daylight, Shade, Cloudy, Tungsten, Fluorescent, Flash, White paper, Colour temperature.
const std::vector<int32_t> kWhiteBalanceChoices = {0, 1, 8, 2, 3, 4, 5, 6, 9};
const std::vector<int32_t> kAfModeChoices = {0, 1, 2, 3};

// -3 EV to +3 EV in thirds.
std::vector<int32_t> exposureChoices() {
    // Values run from -9 to 9, one per third stop, giving 19 choices from -3 EV to +3 EV.
    std::vector<int32_t> thirds;
    for (int32_t value = -9; value <= 9; ++value)
        thirds.push_back(value);
    return thirds;
}

} // namespace

void PropertyStore::resetDefaults(int32_t batteryLevel) {
    // Clearing first drops any entries and overrides that tests added, so exactly the nine entries
    // below remain.
    entries_.clear();
    reportedSizes_.clear();
    reportedChoiceCounts_.clear();
    entries_[KCS_PROP_ISO] = {kIso400, kIsoChoices, true};
    entries_[KCS_PROP_IMAGE_QUALITY] = {kLargeJpegFine, kQualityChoices, true};
    entries_[KCS_PROP_WHITE_BALANCE] = {0, kWhiteBalanceChoices, true};
    entries_[KCS_PROP_LIVE_VIEW_AF_MODE] = {1, kAfModeChoices, true};
    entries_[KCS_PROP_EXPOSURE_COMPENSATION] = {0, exposureChoices(), true};
    entries_[KCS_PROP_SAVE_TO] = {KCS_SAVE_TO_CAMERA, {1, 2, 3}, true};
    entries_[KCS_PROP_LIVE_VIEW_OUTPUT] = {KCS_OUTPUT_CAMERA_SCREEN, {0, 1, 2, 3}, true};
    entries_[KCS_PROP_MOVIE_RECORD] = {KCS_MOVIE_STOP, {KCS_MOVIE_STOP, KCS_MOVIE_START}, true};
    // Battery level is read-only, so allows refuses every value for it.
    entries_[KCS_PROP_BATTERY_LEVEL] = {batteryLevel, {}, false};
}

const PropertyEntry* PropertyStore::find(uint32_t property) const {
    auto it = entries_.find(property);
    return it == entries_.end() ? nullptr : &it->second;
}

int32_t PropertyStore::value(uint32_t property) const {
    const PropertyEntry* entry = find(property);
    return entry == nullptr ? 0 : entry->value;
}

void PropertyStore::setValue(uint32_t property, int32_t value) {
    // operator[] creates a missing entry that is writable and has no choices, so allows then
    // accepts any value for it.
    entries_[property].value = value;
}

void PropertyStore::setChoices(uint32_t property, const std::vector<int32_t>& choices,
                               int32_t current) {
    // Also creates the entry when missing, keeping its writability.
    PropertyEntry& entry = entries_[property];
    entry.choices = choices;
    entry.value = current;
}

bool PropertyStore::allows(uint32_t property, int32_t value) const {
    const PropertyEntry* entry = find(property);
    // Unknown and read-only properties are refused before the choices are searched linearly.
    if (entry == nullptr || !entry->writable)
        return false;
    return entry->choices.empty() ||
           std::find(entry->choices.begin(), entry->choices.end(), value) != entry->choices.end();
}

// Nothing when no size was set through setReportedSize.
std::optional<uint32_t> PropertyStore::reportedSize(uint32_t property) const {
    auto it = reportedSizes_.find(property);
    if (it == reportedSizes_.end())
        return std::nullopt;
    return it->second;
}

void PropertyStore::setReportedSize(uint32_t property, uint32_t size) {
    reportedSizes_[property] = size;
}

// Nothing when no count was set through setReportedChoiceCount.
std::optional<int32_t> PropertyStore::reportedChoiceCount(uint32_t property) const {
    const auto found = reportedChoiceCounts_.find(property);
    if (found == reportedChoiceCounts_.end())
        return std::nullopt;
    return found->second;
}

void PropertyStore::setReportedChoiceCount(uint32_t property, int32_t count) {
    reportedChoiceCounts_[property] = count;
}

} // namespace kestrel_sdk
