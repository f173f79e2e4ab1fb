// Items appearing on and leaving the camera, announced to the camera's open source objects
// as child-added and child-removed events at the next poll.
#pragma once

#include "camera_state.h"
#include "commands.h"
#include "target.h"

#include <cstdint>

namespace heron_module {

// Stores the item under the camera's next id and announces it; its id.
uint32_t storeItem(int camera, StoredItem item);
// Deletes the item and announces its removal; false when the camera has no such item.
bool dropItem(int camera, uint32_t id);
// kCapability_Remove on an item.
int32_t removeItemOnCamera(Target& target, Phase phase);

} // namespace heron_module
