// Records a session with a real Heron module as a tape (module_tape.h): it stands between the
// driver and the module's entry point, and between the module and the driver's procedures.
// Pieces delivered to the data procedure are handed to a sink of their own.
#pragma once

#include "heron_module.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace module_recorder {

using PieceSink = std::function<void(const DataInfo& info, const void* data, uint64_t length)>;

// Starts a recording of calls to the real entry point (the piece sink stays); blocks longer
// than largestBlock bytes are cut to it on the tape.
void start(HmdEntryPoint real, uint64_t largestBlock);
// The tape recorded since start.
std::vector<uint8_t> take();
void setPieceSink(PieceSink sink);

int32_t entryPoint(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completion, void* reference);

// A UI request's console read: recorded as "no console".
void noteNoConsole();

} // namespace module_recorder
