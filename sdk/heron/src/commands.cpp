/*
 * Turns each entry-point call into a plan: commands that finish at once are checked now and run
 * later through instant, and capability commands go to planCapability.
 */
#include "commands.h"

#include "capability_commands.h"

namespace heron_module {

// The Check phase runs first, and its error becomes the plan's result with no operation. Otherwise
// the operation holds a copy of the call and runs the Run phase when executed.
Plan instant(const Call& call, Handler handler) {
    if (int32_t result = handler(call, Phase::Check))
        return Plan{result, nullptr};
    return Plan{HMD_OK, std::make_unique<InstantOperation>(
                            [call, handler] { return handler(call, Phase::Run); })};
}

Plan planCommand(const Call& call) {
    switch (call.command) {
    case HMD_CMD_OPEN:
        return instant(call, openChild);
    case HMD_CMD_CLOSE:
        return instant(call, closeObject);
    case HMD_CMD_CAP_COUNT:
        return instant(call, capabilityCount);
    case HMD_CMD_CAP_INFO:
        return instant(call, capabilityInfo);
    case HMD_CMD_ENUM_CHILDREN:
        return instant(call, enumerateChildren);
    case HMD_CMD_CAP_START:
    case HMD_CMD_CAP_SET:
    case HMD_CMD_CAP_GET:
    case HMD_CMD_CAP_GET_ARRAY:
        return planCapability(call);
    // Any command not listed is not supported, and no operation is made.
    default:
        return Plan{HMD_ERR_NOT_SUPPORTED, nullptr};
    }
}

} // namespace heron_module
