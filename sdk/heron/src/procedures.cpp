/*
 * Registers or clears an open object's procedures from a set-capability call. It also invokes a
 * registered progress procedure, passing the stored reference as the context pointer.
 */
#include "procedures.h"

#include "events.h"
#include "module_state.h"

namespace heron_module {
namespace {

// The module's sources announce themselves to a module object's new event procedure.
void announceSources(uint64_t moduleHandle) {
    // Each source id becomes a child-added event for the module object, delivered one scaled
    // completion delay later.
    for (uint32_t id : state().sourceIds()) {
        queueEvent(objectWithHandle(moduleHandle), HMD_EVENT_CHILD_ADDED, id,
                   scaledDelay(kCompletionMilliseconds));
    }
}

} // namespace

int32_t setProcedure(const Call& call, Target& target, Phase phase) {
    // The check phase accepts every capability; an unsupported one is refused only when the call
    // runs.
    if (phase == Phase::Check)
        return HMD_OK;
    Procedure* procedure = target.object->procedureFor(call.param);
    if (procedure == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    bool wasSet = procedure->procedure != 0;
    if (call.dataType == HMD_DATA_NONE) {
        *procedure = Procedure{};
        return HMD_OK;
    }
    const CallbackRecord* record = dataPointer<const CallbackRecord>(call.data);
    *procedure = Procedure{record->procedure, record->reference};
    // Sources are announced only when a module object's event procedure goes from unset to set, so
    // swapping one procedure for another does not announce them again.
    if (call.param == kCapability_EventProc && target.object->type == HMD_OBJECT_MODULE &&
        !wasSet && procedure->procedure != 0)
        announceSources(target.object->handle);
    return HMD_OK;
}

void reportProgress(uint64_t handle, uint32_t capability, uint32_t done, uint32_t total) {
    OpenObject* object = state().objects.find(handle);
    if (object == nullptr || object->progress.procedure == 0)
        return;
    Procedure procedure = object->progress;
    procedurePointer<HmdProgressProc>(procedure.procedure)(
        reinterpret_cast<void*>(static_cast<uintptr_t>(procedure.reference)), object->device,
        capability, done, total);
}

} // namespace heron_module
