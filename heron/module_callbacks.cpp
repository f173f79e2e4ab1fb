/*
 * Registers and clears the per-object procedures the module calls back into, and turns progress
 * reports into the transfer bar's value. Each registration or clear looks the node up again by
 * serial and checks the capability with a set operation before writing it. setCallbacks adds
 * progress, then an event procedure chosen by object type, then the UI request procedure on the
 * module only; resetCallbacks clears the same set. Each stored record pairs the procedure with the
 * node's serial, and referencedNode reads a reference back as a serial to find the live node or
 * null.
 */
#include "module_callbacks.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "state/transfer_progress.h"

#include <algorithm>

namespace {

constexpr uint32_t kLargestPercentage = 100;

// The event procedure that belongs to an object type, or null for types without one.
HmdEventProc eventProcFor(uint32_t objectType) {
    switch (objectType) {
    case HMD_OBJECT_MODULE:
        return moduleEventProc;
    case HMD_OBJECT_SOURCE:
        return sourceEventProc;
    case HMD_OBJECT_ITEM:
        return itemEventProc;
    case HMD_OBJECT_DATA:
        return dataEventProc;
    default:
        return nullptr;
    }
}

bool settable(RefObj* node, uint32_t capability) {
    return checkCapOperation(node, capability, HMD_OP_SET) != 0;
}

// Registers one procedure when the capability is there and settable; 0 when that fails.
int registerProcedure(uint64_t serial, uint32_t capability, const void* procedure) {
    RefObj* node = liveNode(serial);
    if (node == nullptr)
        return 0;
    // A capability that is absent or not settable counts as success, so the other procedures still
    // get registered; only a gone node or a failed write gives 0.
    if (!settable(node, capability))
        return 1;
    const CallbackRecord record{pointerValue(procedure), node->serial};
    return capSetRecord(node, capability, HMD_DATA_CALLBACK_PTR, &record, sizeof record);
}

int clearProcedure(uint64_t serial, uint32_t capability) {
    RefObj* node = liveNode(serial);
    if (node == nullptr)
        return 0;
    if (!settable(node, capability))
        return 1;
    return capSetNone(node, capability);
}

} // namespace

int setCallbacks(RefObj* node) {
    if (node == nullptr || node->object == nullptr)
        return 0;
    const uint64_t serial = node->serial;
    const uint32_t type = node->object->type;
    if (!registerProcedure(serial, kCapability_ProgressProc,
                           reinterpret_cast<const void*>(&progressProc)))
        return 0;
    // Object types without an event procedure skip this step instead of failing.
    if (HmdEventProc events = eventProcFor(type))
        if (!registerProcedure(serial, kCapability_EventProc,
                               reinterpret_cast<const void*>(events)))
            return 0;
    if (type == HMD_OBJECT_MODULE &&
        !registerProcedure(serial, kCapability_UiRequestProc,
                           reinterpret_cast<const void*>(&uiRequestProc)))
        return 0;
    return 1;
}

int resetCallbacks(RefObj* node) {
    if (node == nullptr || node->object == nullptr)
        return 0;
    const uint64_t serial = node->serial;
    const bool module = node->object->type == HMD_OBJECT_MODULE;
    if (!clearProcedure(serial, kCapability_ProgressProc))
        return 0;
    // The event procedure is cleared on every type, including those that never got one;
    // clearProcedure returns 1 when the capability is not settable.
    if (!clearProcedure(serial, kCapability_EventProc))
        return 0;
    if (module && !clearProcedure(serial, kCapability_UiRequestProc))
        return 0;
    return 1;
}

uint32_t progressPercentage(uint32_t done, uint32_t total) {
    // Rounds 50 x done / total up in 64 bits, then doubles, so the result is even and at least 2
    // for any done above 0. E.g. 1 of 3 gives ceil(16.67) = 17, hence 34. When done exceeds total,
    // the result is capped at 100. total must not be 0.
    const uint64_t steps = (uint64_t{50} * done + total - 1) / total;
    return static_cast<uint32_t>(std::min<uint64_t>(2 * steps, kLargestPercentage));
}

RefObj* referencedNode(void* reference) {
    return liveNode(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(reference)));
}

void progressProc(void* reference, DeviceObject*, uint32_t, uint32_t done, uint32_t total) {
    // Activity is noted before the node lookup, so a report for a closed node still counts.
    noteModuleActivity();
    if (referencedNode(reference) == nullptr)
        return;
    // The zero checks keep progressPercentage from dividing by zero and skip empty reports.
    if (done != 0 && total != 0)
        setTransferProgress(progressPercentage(done, total));
}
