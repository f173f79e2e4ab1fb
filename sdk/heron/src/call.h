// One entry-point call as the program made it.
#pragma once

#include "heron_module.h"

#include <cstdint>

namespace heron_module {

struct Call {
    DeviceObject* object;
    uint32_t command;
    uint32_t param;
    uint32_t dataType;
    uint64_t data;
    HmdCompletionProc completion;
    void* reference;
};

// The pointer that a call's 64-bit data carries.
template <typename T> T* dataPointer(uint64_t data) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(data));
}

// A procedure of the program as a CallbackRecord carries it.
template <typename Proc> Proc procedurePointer(uint64_t procedure) {
    return reinterpret_cast<Proc>(static_cast<uintptr_t>(procedure));
}

} // namespace heron_module
