/* A module file whose entry point forwards every call to a procedure that the process names:
 * the driver loads it like any module, and the fuzz targets and the seed maker put a scripted
 * or recording module behind it. */
#include "heron_module.h"

static HmdEntryPoint forwardTo;

HMD_API void FuzzModuleForward(HmdEntryPoint target) {
    forwardTo = target;
}

HMD_API int32_t ModuleEntryPoint(DeviceObject* object, uint32_t command, uint32_t param,
                                 uint32_t dataType, uint64_t data, HmdCompletionProc completion,
                                 void* reference) {
    if (forwardTo == 0)
        return HMD_ERR_NOT_SUPPORTED;
    return forwardTo(object, command, param, dataType, data, completion, reference);
}
