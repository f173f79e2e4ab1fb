#include "heron_state.h"

platform::DynamicLibrary moduleHandle;
HmdEntryPoint entryPoint = nullptr;
uint32_t cameratype = 0;
int32_t lastFileIndex = 0;
bool g_bFileRemoved = false;
