/*
 * Finds the open object behind a DeviceObject and fills a Target with the object, its camera and
 * its item, then answers questions about that target. A module object stops after the object.
 * Every other type also needs a connected camera in range. itemGone and childIdsOf read only what
 * resolveTarget filled, so they must follow it.
 */
#include "target.h"

#include "module_state.h"

namespace heron_module {

int32_t resolveTarget(const DeviceObject* device, Target& target) {
    target = Target{};
    ModuleState& module = state();
    target.object = module.objects.resolve(device);
    if (target.object == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    int camera = target.object->camera;
    if (target.object->type == HMD_OBJECT_MODULE)
        return HMD_OK;
    // Checked against both the array size and the number connected: with one camera connected,
    // camera 1 is refused even if the array has room for it.
    if (camera < 0 || camera >= kMaxCameras || camera >= module.connectedCameras)
        return HMD_ERR_INVALID_OBJECT;
    target.camera = &module.cameras[camera];
    if (target.object->type != HMD_OBJECT_SOURCE)
        target.item = target.camera->findItem(target.object->itemId);
    return HMD_OK;
}

bool itemGone(const Target& target) {
    uint32_t type = target.object->type;
    return (type == HMD_OBJECT_ITEM || type == HMD_OBJECT_DATA) && target.item == nullptr;
}

std::vector<uint32_t> childIdsOf(const Target& target) {
    switch (target.object->type) {
    case HMD_OBJECT_MODULE:
        return state().sourceIds();
    case HMD_OBJECT_SOURCE: {
        std::vector<uint32_t> ids;
        for (const StoredItem& item : target.camera->items)
            ids.push_back(item.id);
        return ids;
    }
    case HMD_OBJECT_ITEM:
        return target.item == nullptr ? std::vector<uint32_t>{}
                                      : CameraState::dataIdsOf(*target.item);
    default:
        return {};
    }
}

} // namespace heron_module
