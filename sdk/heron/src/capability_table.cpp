/*
 * Builds the default capability lists for the module, source, item and data object types, lets
 * tests remove, reshape or add entries, and answers lookups. reset replaces all four lists at
 * once. list filters a data object's entries by its kind bits, and find searches that filtered
 * list. add copies the entry from a fixed union of the default lists, which later removals and
 * reshapes do not touch, or makes a bare unsigned get-only entry for an id found in none of them.
 */
#include "capability_table.h"

#include <algorithm>

namespace heron_module {
namespace {

// Procedures are only set; lists are read by get and get array; settings can also be set; plain
// values take get and set.
constexpr uint32_t kProcedureOps = HMD_OP_SET;
constexpr uint32_t kListOps = HMD_OP_GET | HMD_OP_GET_ARRAY;
constexpr uint32_t kSettingOps = HMD_OP_GET | HMD_OP_SET | HMD_OP_GET_ARRAY;
constexpr uint32_t kValueOps = HMD_OP_GET | HMD_OP_SET;

// Natural and reported type start equal; reshape later changes only the reported one. dataKinds 0
// offers the entry to every data object.
CapabilityEntry entry(uint32_t id, uint32_t type, uint32_t operations, const char* description,
                      uint32_t dataKinds = 0) {
    return CapabilityEntry{id, type, type, operations, description, dataKinds};
}

std::vector<CapabilityEntry> moduleEntries() {
    return {
        entry(kCapability_ProgressProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Progress Proc"),
        entry(kCapability_EventProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Event Proc"),
        entry(kCapability_UiRequestProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "UI Request Proc"),
        entry(kCapability_Children, HMD_CAP_TYPE_LIST, kListOps, "Children"),
        entry(kCapability_Name, HMD_CAP_TYPE_TEXT, HMD_OP_GET, "Name"),
        entry(kCapability_ModuleMode, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Module Mode"),
    };
}

std::vector<CapabilityEntry> sourceEntries() {
    return {
        entry(kCapability_ProgressProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Progress Proc"),
        entry(kCapability_EventProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Event Proc"),
        entry(kCapability_Children, HMD_CAP_TYPE_LIST, kListOps, "Children"),
        entry(kCapability_Name, HMD_CAP_TYPE_TEXT, HMD_OP_GET, "Name"),
        entry(kCapability_Capture, HMD_CAP_TYPE_COMMAND, HMD_OP_START, "Capture"),
        entry(kCapability_Battery, HMD_CAP_TYPE_INTEGER, HMD_OP_GET, "Battery Level"),
        entry(kCapability_Quality, HMD_CAP_TYPE_LIST, kSettingOps, "Compression Level"),
        entry(kCapability_Iso, HMD_CAP_TYPE_LIST, kSettingOps, "ISO Sensitivity"),
        entry(kCapability_WhiteBalance, HMD_CAP_TYPE_LIST, kSettingOps, "White Balance"),
        entry(kCapability_ExposureCompensation, HMD_CAP_TYPE_LIST, kSettingOps,
              "Exposure Compensation"),
        entry(kCapability_ImageSize, HMD_CAP_TYPE_LIST, kSettingOps, "Image Size"),
        entry(kCapability_CameraType, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET, "Camera Type"),
        entry(kCapability_LiveView, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Live View"),
        entry(kCapability_ContrastAf, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Contrast AF"),
        entry(kCapability_LiveViewFrame, HMD_CAP_TYPE_ARRAY, kListOps, "Live View Image"),
        entry(kCapability_FocusDrive, HMD_CAP_TYPE_UNSIGNED, HMD_OP_SET, "Manual Focus Drive"),
        entry(kCapability_AfPoint, HMD_CAP_TYPE_UNSIGNED, kValueOps, "AF Point"),
        entry(kCapability_LiveViewZoom, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Live View Zoom"),
        entry(kCapability_ZoomCentre, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Live View Zoom Centre"),
        entry(kCapability_AfArea, HMD_CAP_TYPE_UNSIGNED, kValueOps, "AF Area Mode"),
        entry(kCapability_MovieRecord, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Movie Record"),
        entry(kCapability_SaveTarget, HMD_CAP_TYPE_UNSIGNED, kValueOps, "Save Media"),
        entry(kCapability_AfMode, HMD_CAP_TYPE_LIST, kSettingOps, "Live View AF Mode"),
        entry(kCapability_CaptureToMemory, HMD_CAP_TYPE_COMMAND, HMD_OP_START, "Capture To SDRAM"),
    };
}

std::vector<CapabilityEntry> itemEntries() {
    return {
        entry(kCapability_ProgressProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Progress Proc"),
        entry(kCapability_EventProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Event Proc"),
        entry(kCapability_Children, HMD_CAP_TYPE_LIST, kListOps, "Children"),
        entry(kCapability_Name, HMD_CAP_TYPE_TEXT, HMD_OP_GET, "Name"),
        entry(kCapability_DataKinds, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET, "Data Types"),
        entry(kCapability_Remove, HMD_CAP_TYPE_COMMAND, HMD_OP_START, "Remove"),
        entry(kCapability_ShotOrigin, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET, "Shot Origin"),
    };
}

// Transfer is offered only to image and thumbnail data objects and movie data only to movie data
// objects; the procedures go to every data object.
std::vector<CapabilityEntry> dataEntries() {
    return {
        entry(kCapability_ProgressProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Progress Proc"),
        entry(kCapability_EventProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Event Proc"),
        entry(kCapability_DataProc, HMD_CAP_TYPE_PROCEDURE, kProcedureOps, "Data Proc"),
        entry(kCapability_Transfer, HMD_CAP_TYPE_COMMAND, HMD_OP_START, "Acquire",
              HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL),
        entry(kCapability_MovieData, HMD_CAP_TYPE_RECORD, kListOps, "Get Video Image",
              HMD_DATA_KIND_MOVIE),
    };
}

// Every entry any object type has, for adding one to another type.
const CapabilityEntry* naturalEntry(uint32_t id) {
    // Built once on first use from fresh default lists. Ids that appear in several lists, such as
    // Progress Proc and Name, have identical entries in each, so the first match is the same
    // whichever list it comes from.
    static const std::vector<CapabilityEntry> all = [] {
        std::vector<CapabilityEntry> entries;
        for (const auto& list : {moduleEntries(), sourceEntries(), itemEntries(), dataEntries()})
            entries.insert(entries.end(), list.begin(), list.end());
        return entries;
    }();
    auto found = std::find_if(all.begin(), all.end(),
                              [id](const CapabilityEntry& entry) { return entry.id == id; });
    return found == all.end() ? nullptr : &*found;
}

} // namespace

void CapabilityTable::reset() {
    // The array index is the object type minus HMD_OBJECT_MODULE, so the lists go in the order
    // module, source, item, data.
    entries_ = {moduleEntries(), sourceEntries(), itemEntries(), dataEntries()};
}

std::vector<CapabilityEntry>* CapabilityTable::entriesOf(uint32_t objectType) {
    // Types outside module to data have no list, and callers treat them as offering nothing.
    if (objectType < HMD_OBJECT_MODULE || objectType > HMD_OBJECT_DATA)
        return nullptr;
    return &entries_[objectType - HMD_OBJECT_MODULE];
}

const std::vector<CapabilityEntry>* CapabilityTable::entriesOf(uint32_t objectType) const {
    // The const version goes through the other only to share the range check; it changes nothing.
    return const_cast<CapabilityTable*>(this)->entriesOf(objectType);
}

std::vector<const CapabilityEntry*> CapabilityTable::list(uint32_t objectType,
                                                          uint32_t dataId) const {
    std::vector<const CapabilityEntry*> found;
    const std::vector<CapabilityEntry>* entries = entriesOf(objectType);
    if (entries == nullptr)
        return found;
    // Non-data objects get every entry. A data object gets entries with dataKinds 0 and those
    // whose kinds share a bit with dataId: with dataId HMD_DATA_KIND_MOVIE, Transfer
    // (image|thumbnail) gives 0 and is skipped while movie data is kept. A dataId of 0 keeps only
    // the entries offered to every kind.
    for (const CapabilityEntry& entry : *entries) {
        if (objectType != HMD_OBJECT_DATA || entry.dataKinds == 0 ||
            (entry.dataKinds & dataId) != 0)
            found.push_back(&entry);
    }
    return found;
}

const CapabilityEntry* CapabilityTable::find(uint32_t objectType, uint32_t dataId,
                                             uint32_t id) const {
    // Searching the filtered list means a data object never finds a capability of another kind;
    // the first entry with the id wins.
    for (const CapabilityEntry* entry : list(objectType, dataId)) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

void CapabilityTable::remove(uint32_t objectType, uint32_t id) {
    // An unknown object type is ignored; every entry with the id is removed.
    if (std::vector<CapabilityEntry>* entries = entriesOf(objectType))
        std::erase_if(*entries, [id](const CapabilityEntry& entry) { return entry.id == id; });
}

void CapabilityTable::reshape(uint32_t objectType, uint32_t id, uint32_t type,
                              uint32_t operations) {
    std::vector<CapabilityEntry>* entries = entriesOf(objectType);
    if (entries == nullptr)
        return;
    // naturalType is left as it was, so the command's data types still follow the original type.
    // Every entry with the id is changed.
    for (CapabilityEntry& entry : *entries) {
        if (entry.id == id) {
            entry.type = type;
            entry.operations = operations;
        }
    }
}

bool CapabilityTable::add(uint32_t objectType, uint32_t id) {
    std::vector<CapabilityEntry>* entries = entriesOf(objectType);
    // An unknown object type, or an id the type already lists, adds nothing.
    if (entries == nullptr ||
        std::any_of(entries->begin(), entries->end(),
                    [id](const CapabilityEntry& entry) { return entry.id == id; }))
        return false;
    // The copy keeps the natural entry's dataKinds and operations: adding battery to items gives
    // an integer, get-only entry.
    const CapabilityEntry* natural = naturalEntry(id);
    entries->push_back(natural != nullptr
                           ? *natural
                           : CapabilityEntry{id, HMD_CAP_TYPE_UNSIGNED, HMD_CAP_TYPE_UNSIGNED,
                                             HMD_OP_GET, "Vendor Capability", 0});
    return true;
}

} // namespace heron_module
