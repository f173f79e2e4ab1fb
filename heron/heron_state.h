// Process-wide values of the Heron driver: the loaded module and its entry point, the camera
// type read at start-up. UI thread only.
#pragma once

#include "heron_module.h"
#include "platform/dynamic_library.h"

#include <cstdint>

// The loaded module file; not loaded when start-up found none.
extern platform::DynamicLibrary moduleHandle;
// The module's "ModuleEntryPoint"; null when no module is loaded.
extern HmdEntryPoint entryPoint;
// The camera type (capability 0x81D7) as read at start-up; 69 means frames with a header.
extern uint32_t cameratype;
