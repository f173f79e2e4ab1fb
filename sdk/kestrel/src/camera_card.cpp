/*
 * Keeps a camera's held items in a vector, searched linearly by serial or name, and a separate
 * history of every item added. Removing an item leaves its history entry, while clear empties
 * both.
 */
#include "camera_card.h"

#include "sim_media/content_hash.h"

#include <algorithm>

namespace kestrel_sdk {

uint64_t CameraCard::add(CardItem item) {
    // nextSerial_ is not reset by clear, so serials stay unique across clears, and the first item
    // gets 1.
    item.serial = nextSerial_++;
    made_.push_back(MadeRecord{item.serial, item.name, item.data->size(),
                               sim_media::contentHash(item.data->data(), item.data->size()),
                               item.format});
    items_.push_back(std::move(item));
    return items_.back().serial;
}

bool CameraCard::remove(uint64_t serial) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [serial](const CardItem& item) { return item.serial == serial; });
    if (it == items_.end())
        return false;
    items_.erase(it);
    return true;
}

bool CameraCard::contains(uint64_t serial) const {
    return find(serial) != nullptr;
}

// The pointer points into items_ and is invalidated by a later add or remove.
const CardItem* CameraCard::find(uint64_t serial) const {
    for (const CardItem& item : items_) {
        if (item.serial == serial)
            return &item;
    }
    return nullptr;
}

// With duplicate names, the earliest added item is returned.
const CardItem* CameraCard::findByName(const std::string& name) const {
    for (const CardItem& item : items_) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// Names keep the order in which the items were added.
std::vector<std::string> CameraCard::names(Storage storage) const {
    std::vector<std::string> result;
    for (const CardItem& item : items_) {
        if (item.storage == storage)
            result.push_back(item.name);
    }
    return result;
}

uint64_t CameraCard::heldBytes() const {
    uint64_t total = 0;
    for (const CardItem& item : items_)
        total += item.data->size();
    return total;
}

void CameraCard::clear() {
    items_.clear();
    made_.clear();
}

} // namespace kestrel_sdk
