/*
 * Resets a simulated camera to its factory state, finds and removes its stored items by id, lists
 * the data objects an item offers and turns an item into the history record that keeps only its
 * size and content hash.
 */
#include "camera_state.h"

#include "sim_media/content_hash.h"

#include <algorithm>

namespace heron_module {
namespace {

constexpr uint32_t kFirstItemId = 0x00010001;

} // namespace

// Assigning a fresh CameraState first empties items, the made history, live view, movie and
// capture options before the model, battery, settings and id counter are set.
void CameraState::reset(int index, int32_t batteryLevel) {
    *this = CameraState();
    model = defaultModelName(index);
    battery = batteryLevel;
    settings = CameraSettings::factory();
    nextItemId = kFirstItemId;
}

// The pointer points into items, so it stops being valid once items grows or loses an element.
StoredItem* CameraState::findItem(uint32_t id) {
    auto found = std::find_if(items.begin(), items.end(),
                              [id](const StoredItem& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

bool CameraState::removeItem(uint32_t id) {
    // True when at least one item had the id; every item with that id is removed.
    return std::erase_if(items, [id](const StoredItem& item) { return item.id == id; }) != 0;
}

std::vector<uint32_t> CameraState::dataIdsOf(const StoredItem& item) {
    std::vector<uint32_t> ids;
    // The ids are the kind bits themselves, in image, movie, thumbnail order: kinds
    // image|thumbnail gives {image, thumbnail}.
    for (uint32_t kind : {HMD_DATA_KIND_IMAGE, HMD_DATA_KIND_MOVIE, HMD_DATA_KIND_THUMBNAIL}) {
        if ((item.kinds & kind) != 0)
            ids.push_back(kind);
    }
    return ids;
}

MadeRecord madeRecordOf(const StoredItem& item) {
    MadeRecord record{item.id, item.name, item.kinds, item.fileType, item.inMemory, 0, 0};
    // A movie's size and hash win over bytes; an item with neither keeps size and hash 0.
    if (item.movie != nullptr) {
        record.size = item.movie->size();
        record.hash = item.movie->hash();
    } else if (item.bytes != nullptr) {
        record.size = item.bytes->size();
        record.hash = sim_media::contentHash(item.bytes->data(), item.bytes->size());
    }
    return record;
}

std::string defaultModelName(int index) {
    // Index 0 gets one model name and every other index the second.
    return index == 0 ? "Heron H-1" : "Heron H-3";
}

} // namespace heron_module
