// Process-wide values of the Heron driver: the loaded module and its entry point, the camera
// type read at start-up. UI thread only.
#pragma once

#include "heron_module.h"
#include "platform/dynamic_library.h"

#include <atomic>
#include <cstdint>

// The loaded module file; not loaded when start-up found none.
extern platform::DynamicLibrary moduleHandle;
// The module's "ModuleEntryPoint"; null when no module is loaded.
extern HmdEntryPoint entryPoint;
// The camera type (capability 0x81D7) as read at start-up; 69 means frames with a header.
extern uint32_t cameratype;

// Entry of savedFileNames that the next picture delivered as file data fills.
extern int32_t lastFileIndex;
// The module removed the object of the picture just delivered from the camera.
extern bool g_bFileRemoved;

// Set by consoleCtrlHandler on Ctrl+C during a movie download; cleared when it ends.
extern std::atomic<int32_t> movieCancelled;

// The SIGINT handler of the movie download: only stores 1 into movieCancelled.
void consoleCtrlHandler(int signal);
