// The open object a command addresses, with the camera and the item behind it, found again
// each time it is needed: between a command and its completion the program may have closed
// the object and the camera may have dropped the item.
#pragma once

#include "camera_state.h"
#include "open_objects.h"

#include <cstdint>
#include <vector>

namespace heron_module {

struct Target {
    OpenObject* object = nullptr;
    CameraState* camera = nullptr; // sources, items and data objects
    StoredItem* item = nullptr;    // items and data objects whose item the camera still holds
};

// HMD_ERR_INVALID_OBJECT when the DeviceObject is not open or its camera is gone.
int32_t resolveTarget(const DeviceObject* device, Target& target);
// An item or data object whose item the camera no longer holds.
bool itemGone(const Target& target);
// The ids of the object's children: sources, items (oldest first) or data objects.
std::vector<uint32_t> childIdsOf(const Target& target);

} // namespace heron_module
