/*
 * Defines the process-wide driver values and the Ctrl+C handler that asks a running movie copy to
 * stop.
 */
#include "heron_state.h"

#include <csignal>

platform::DynamicLibrary moduleHandle;
HmdEntryPoint entryPoint = nullptr;
uint32_t cameratype = 0;
int32_t lastFileIndex = 0;
bool g_bFileRemoved = false;
// Atomic, since the SIGINT handler writes it while the copy loop polls it.
std::atomic<int32_t> movieCancelled{0};

void consoleCtrlHandler(int signal) {
    if (signal == SIGINT)
        movieCancelled.store(1);
}
