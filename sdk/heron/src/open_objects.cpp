/*
 * Keeps the program's open objects in a map keyed by handle. open stamps each new object with the
 * next handle and its DeviceObject, and writes that handle into moduleData. resolve later reads
 * moduleData back to find the object again.
 */
#include "open_objects.h"

namespace heron_module {

// Maps each of the four procedure capabilities to its Procedure field, so setProcedure can update
// any of them through one pointer.
Procedure* OpenObject::procedureFor(uint32_t capability) {
    switch (capability) {
    case kCapability_ProgressProc:
        return &progress;
    case kCapability_EventProc:
        return &event;
    case kCapability_DataProc:
        return &data;
    case kCapability_UiRequestProc:
        return &uiRequest;
    default:
        return nullptr;
    }
}

uint64_t OpenObjects::open(DeviceObject* device, OpenObject object) {
    object.handle = nextHandle_++;
    object.device = device;
    device->type = object.type;
    device->reserved = 0;
    device->moduleData = object.handle;
    // The object is stored as a copy. Pointers returned by find stay valid until that handle is
    // closed, since std::map does not move its other elements on insert or erase.
    objects_[object.handle] = object;
    return object.handle;
}

bool OpenObjects::close(uint64_t handle) {
    // False for a handle that is not open, including one closed earlier.
    return objects_.erase(handle) != 0;
}

OpenObject* OpenObjects::find(uint64_t handle) {
    auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : &found->second;
}

OpenObject* OpenObjects::resolve(const DeviceObject* device) {
    return device == nullptr ? nullptr : find(device->moduleData);
}

std::vector<uint64_t>
OpenObjects::matching(const std::function<bool(const OpenObject&)>& wanted) const {
    std::vector<uint64_t> handles;
    for (const auto& [handle, object] : objects_) {
        if (wanted(object))
            handles.push_back(handle);
    }
    return handles;
}

} // namespace heron_module
