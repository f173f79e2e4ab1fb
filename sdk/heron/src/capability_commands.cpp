/*
 * Checks and routes the four capability commands. planCapability runs checkCapabilityCall once,
 * then hands capture, transfer, live-view frame and movie-read calls to their own planners and
 * wraps every other call in instant with a handler below. Each handler repeats checkCapabilityCall
 * when it runs, so state that changed between planning and running still yields an error code. The
 * handlers pick their worker by the entry's natural type, not its reported type.
 */
#include "capability_commands.h"

#include "capture.h"
#include "delivery.h"
#include "list_values.h"
#include "live_view.h"
#include "module_state.h"
#include "movie.h"
#include "procedures.h"
#include "simple_values.h"
#include "stored_items.h"

namespace heron_module {
namespace {

// Any other command maps to 0, so the operations test in checkCapabilityCall fails and the call is
// reported not supported.
uint32_t operationOf(uint32_t command) {
    switch (command) {
    case HMD_CMD_CAP_START:
        return HMD_OP_START;
    case HMD_CMD_CAP_SET:
        return HMD_OP_SET;
    case HMD_CMD_CAP_GET:
        return HMD_OP_GET;
    case HMD_CMD_CAP_GET_ARRAY:
        return HMD_OP_GET_ARRAY;
    default:
        return 0;
    }
}

// The data type a capability of this natural type takes for a get or get array.
uint32_t readDataType(uint32_t naturalType) {
    // Procedure and command types have no read form and fall to HMD_DATA_NONE, which dataTypeFits
    // rejects for get and get array.
    switch (naturalType) {
    case HMD_CAP_TYPE_INTEGER:
        return HMD_DATA_INT32_PTR;
    case HMD_CAP_TYPE_UNSIGNED:
        return HMD_DATA_UINT32_PTR;
    case HMD_CAP_TYPE_TEXT:
        return HMD_DATA_TEXT_PTR;
    case HMD_CAP_TYPE_ARRAY:
        return HMD_DATA_CAP_ARRAY_PTR;
    case HMD_CAP_TYPE_LIST:
        return HMD_DATA_CAP_ENUM_PTR;
    case HMD_CAP_TYPE_RECORD:
        return HMD_DATA_MOVIE_READ_PTR;
    default:
        return HMD_DATA_NONE;
    }
}

// A procedure is set with no data or with a non-null callback pointer; AF mode is the one
// capability set through a non-null enum pointer; every other set passes an unsigned value inline.
bool setFits(const CapabilityEntry& entry, const Call& call) {
    if (entry.naturalType == HMD_CAP_TYPE_PROCEDURE) {
        return call.dataType == HMD_DATA_NONE ||
               (call.dataType == HMD_DATA_CALLBACK_PTR && call.data != 0);
    }
    if (entry.id == kCapability_AfMode)
        return call.dataType == HMD_DATA_CAP_ENUM_PTR && call.data != 0;
    return call.dataType == HMD_DATA_UNSIGNED;
}

// Reads need the pointer type of the entry's natural type and a non-zero pointer, so an entry
// reshaped to another type keeps taking its first data type.
bool dataTypeFits(const CapabilityEntry& entry, const Call& call) {
    switch (call.command) {
    case HMD_CMD_CAP_START:
        return call.dataType == HMD_DATA_NONE;
    case HMD_CMD_CAP_SET:
        return setFits(entry, call);
    default: {
        uint32_t wanted = readDataType(entry.naturalType);
        return wanted != HMD_DATA_NONE && call.dataType == wanted && call.data != 0;
    }
    }
}

} // namespace

uint32_t dataIdOf(const OpenObject& object) {
    return object.type == HMD_OBJECT_DATA ? object.id : 0;
}

// The object is resolved first and its error returned as it stands; the lookup passes the object's
// data kind, so a data object finds only capabilities its kind offers. Procedures skip the item
// check, so they can still be set on an object whose item is gone.
int32_t checkCapabilityCall(const Call& call, Target& target, const CapabilityEntry*& entry) {
    if (int32_t result = resolveTarget(call.object, target))
        return result;
    // The entry points into the table's vectors, so it is valid only until the table adds or
    // removes entries.
    entry = state().capabilities.find(target.object->type, dataIdOf(*target.object), call.param);
    if (entry == nullptr || (entry->operations & operationOf(call.command)) == 0)
        return HMD_ERR_NOT_SUPPORTED;
    if (!dataTypeFits(*entry, call))
        return HMD_ERR_INVALID_PARAMETER;
    if (entry->naturalType != HMD_CAP_TYPE_PROCEDURE && itemGone(target))
        return HMD_ERR_INVALID_OBJECT;
    return HMD_OK;
}

Plan planCapability(const Call& call) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return Plan{result, nullptr};
    switch (call.command) {
    case HMD_CMD_CAP_START:
        if (call.param == kCapability_Capture || call.param == kCapability_CaptureToMemory)
            return planCapture(call);
        if (call.param == kCapability_Transfer)
            return planTransfer(call);
        return instant(call, startCapability);
    case HMD_CMD_CAP_SET:
        return instant(call, setCapability);
    case HMD_CMD_CAP_GET:
        if (call.param == kCapability_LiveViewFrame)
            return planFrameGet(call);
        return instant(call, getCapability);
    // Only get array reaches here, because operationOf gives 0 for every other command and the
    // check above has already rejected it.
    default:
        if (call.param == kCapability_MovieData)
            return planMovieRead(call);
        return instant(call, getCapabilityElements);
    }
}

// Lists are set by position, procedures by callback and every other natural type as a plain value.
int32_t setCapability(const Call& call, Phase phase) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    if (entry->naturalType == HMD_CAP_TYPE_PROCEDURE)
        return setProcedure(call, target, phase);
    if (entry->naturalType == HMD_CAP_TYPE_LIST)
        return setListPosition(call, target, phase);
    return setValue(call, target, phase);
}

int32_t getCapability(const Call& call, Phase phase) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    // Lists report their shape and the record type (movie data) its size; every other type reads
    // as a single value.
    switch (entry->naturalType) {
    case HMD_CAP_TYPE_LIST:
        return getListShape(call, target, phase);
    case HMD_CAP_TYPE_RECORD:
        return getMovieSize(call, target, phase);
    default:
        return getValue(call, target, phase);
    }
}

int32_t getCapabilityElements(const Call& call, Phase phase) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    // The array type is the live-view frame, which is copied out; every other capability here
    // lists its elements.
    if (entry->naturalType == HMD_CAP_TYPE_ARRAY)
        return copyFrame(call, target, phase);
    return getListElements(call, target, phase);
}

int32_t startCapability(const Call& call, Phase phase) {
    Target target;
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    // Capture, memory capture and transfer are planned elsewhere, so Remove on an item is the only
    // start this handles; Remove on a non-item object is not supported.
    if (call.param == kCapability_Remove && target.item != nullptr)
        return removeItemOnCamera(target, phase);
    return HMD_ERR_NOT_SUPPORTED;
}

} // namespace heron_module
