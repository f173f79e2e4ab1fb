#include "heron_state.h"

platform::DynamicLibrary moduleHandle;
HmdEntryPoint entryPoint = nullptr;
uint32_t cameratype = 0;
