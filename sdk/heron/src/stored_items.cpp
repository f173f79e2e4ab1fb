/*
 * Adds items to a camera's store and removes them. Each change queues a child-added or
 * child-removed event to the camera's sources. removeItemOnCamera removes the item only in the run
 * phase and answers HMD_OK in every phase.
 */
#include "stored_items.h"

#include "events.h"
#include "module_state.h"

namespace heron_module {

uint32_t storeItem(int camera, StoredItem item) {
    CameraState& holder = state().cameras[camera];
    item.id = holder.nextItemId++;
    // The id is taken here because the move two lines down leaves item in a moved-from state.
    uint32_t id = item.id;
    holder.made.push_back(madeRecordOf(item));
    holder.items.push_back(std::move(item));
    queueEvent(sourcesOf(camera), HMD_EVENT_CHILD_ADDED, id);
    return id;
}

bool dropItem(int camera, uint32_t id) {
    if (!state().cameras[camera].removeItem(id))
        return false;
    queueEvent(sourcesOf(camera), HMD_EVENT_CHILD_REMOVED, id);
    return true;
}

int32_t removeItemOnCamera(Target& target, Phase phase) {
    if (phase == Phase::Run)
        dropItem(target.object->camera, target.item->id);
    return HMD_OK;
}

} // namespace heron_module
