// A Heron module that plays a tape (module_tape.h): each entry-point call takes its result and
// the callbacks it makes from the tape, so the fuzz input decides every answer the driver sees.
// The module keeps the objects opened and the procedures registered, and writes only into the
// memory that the program's records hand it, within the sizes those records give. Once the
// tape has ended the module is gone: every call fails.
#pragma once

#include "heron_module.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace scripted_module {

// Starts a session with a new tape (the data must outlive the session).
void start(const uint8_t* data, std::size_t size);
// Ends the session: open objects, procedures and commands in flight are forgotten.
void finish();

int32_t entryPoint(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completion, void* reference);

// A word typed at the console for a UI request: a u8 length (0xFF: no console) and the
// characters; none once the tape has ended.
std::optional<std::string> consoleWord();

} // namespace scripted_module
