// The commands on objects: open, close, capability count and records, children enumeration.
#include "capability_commands.h"
#include "commands.h"
#include "events.h"
#include "module_state.h"
#include "target.h"

#include <algorithm>
#include <cstring>

namespace heron_module {
namespace {

// The child object that opening child `id` of the parent gives, or HMD_ERR_NO_CHILD.
int32_t childOf(const Target& parent, uint32_t id, OpenObject& child) {
    // The id must appear among the parent's listed children before the child's type is decided.
    std::vector<uint32_t> ids = childIdsOf(parent);
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return HMD_ERR_NO_CHILD;
    child.id = id;
    // Children inherit the parent's camera unless the parent is the module.
    child.camera = parent.object->camera;
    switch (parent.object->type) {
    case HMD_OBJECT_MODULE:
        child.type = HMD_OBJECT_SOURCE;
        // A module's child is a source whose camera comes from its id. An id that is listed but
        // maps to no camera slot is still refused.
        child.camera = state().cameraForSource(id);
        return child.camera < 0 ? HMD_ERR_NO_CHILD : HMD_OK;
    case HMD_OBJECT_SOURCE:
        child.type = HMD_OBJECT_ITEM;
        // For a source's child, the child id is the item id.
        child.itemId = id;
        return HMD_OK;
    case HMD_OBJECT_ITEM:
        child.type = HMD_OBJECT_DATA;
        // A data object opened on an item keeps that item's id; the child id only names which data
        // it is.
        child.itemId = parent.object->itemId;
        return HMD_OK;
    default:
        return HMD_ERR_NO_CHILD;
    }
}

} // namespace

int32_t openChild(const Call& call, Phase phase) {
    // The call must carry a DeviceObject pointer for the new object.
    if (call.dataType != HMD_DATA_DEVICE_OBJECT_PTR || call.data == 0)
        return HMD_ERR_INVALID_PARAMETER;
    OpenObject child;
    // With no parent object, only the module itself can be opened, and only under kModuleObjectId.
    if (call.object == nullptr) {
        if (call.param != kModuleObjectId)
            return HMD_ERR_NO_CHILD;
        child.type = HMD_OBJECT_MODULE;
        child.id = kModuleObjectId;
    } else {
        Target parent;
        if (int32_t result = resolveTarget(call.object, parent))
            return result;
        if (int32_t result = childOf(parent, call.param, child))
            return result;
    }
    // The Check phase only validates. The object is registered and the caller's DeviceObject
    // filled only in the Run phase.
    if (phase == Phase::Run)
        state().objects.open(dataPointer<DeviceObject>(call.data), child);
    return HMD_OK;
}

int32_t closeObject(const Call& call, Phase phase) {
    OpenObject* object = state().objects.resolve(call.object);
    if (object == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    if (phase == Phase::Run)
        state().objects.close(object->handle);
    return HMD_OK;
}

int32_t capabilityCount(const Call& call, Phase phase) {
    if (call.dataType != HMD_DATA_UINT32_PTR || call.data == 0)
        return HMD_ERR_INVALID_PARAMETER;
    OpenObject* object = state().objects.resolve(call.object);
    if (object == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    if (phase == Phase::Run) {
        *dataPointer<uint32_t>(call.data) = static_cast<uint32_t>(
            state().capabilities.list(object->type, dataIdOf(*object)).size());
    }
    return HMD_OK;
}

int32_t capabilityInfo(const Call& call, Phase phase) {
    if (call.dataType != HMD_DATA_CAP_INFO_PTR || call.data == 0)
        return HMD_ERR_INVALID_PARAMETER;
    OpenObject* object = state().objects.resolve(call.object);
    if (object == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    std::vector<const CapabilityEntry*> entries =
        state().capabilities.list(object->type, dataIdOf(*object));
    // param must equal the current number of entries, so the caller's array is written only when
    // its count matches the list as it is now.
    if (call.param != entries.size())
        return HMD_ERR_CAP_COUNT_CHANGED;
    if (phase == Phase::Run) {
        CapInfo* records = dataPointer<CapInfo>(call.data);
        for (size_t index = 0; index < entries.size(); ++index) {
            // The record is zeroed first and strncpy stops one byte short, so the description
            // always ends in a NUL and is cut if it is too long.
            CapInfo record{};
            record.id = entries[index]->id;
            record.type = entries[index]->type;
            record.operations = entries[index]->operations;
            std::strncpy(record.description, entries[index]->description.c_str(),
                         sizeof record.description - 1);
            std::memcpy(&records[index], &record, sizeof record);
        }
    }
    return HMD_OK;
}

int32_t enumerateChildren(const Call& call, Phase phase) {
    if (call.dataType != HMD_DATA_NONE)
        return HMD_ERR_INVALID_PARAMETER;
    Target target;
    if (int32_t result = resolveTarget(call.object, target))
        return result;
    // An item that is no longer stored is refused even though its handle is still open.
    if (itemGone(target))
        return HMD_ERR_INVALID_OBJECT;
    if (phase == Phase::Run) {
        // Each child id goes out as its own child-added event, with the object looked up again by
        // handle for every event.
        uint64_t handle = target.object->handle;
        for (uint32_t id : childIdsOf(target))
            deliverEvent(objectWithHandle(handle), HMD_EVENT_CHILD_ADDED, id);
    }
    return HMD_OK;
}

} // namespace heron_module
