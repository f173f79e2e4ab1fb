/*
 * Prepares and runs Heron driver sessions. prepareHeronRuns makes a temporary working directory
 * and links the forwarding module into it. It loads the module and points its forward target at
 * target, then quiets output, disables sleeps, installs the console source and sets a 200 ms
 * completion wait. runHeron resets the shared globals and runs the operation on a HeronCamera that
 * lives in an inner scope, so the camera is destroyed before cleanup. It then resets the globals
 * again and deletes everything the run wrote, except the module link.
 */
#include "driver_run.h"

#include "heron/capability_access.h"
#include "heron/data_delivery.h"
#include "heron/heron_state.h"
#include "platform/debug_output.h"
#include "platform/sleep.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

namespace {

const char kModuleName[] = "fuzz.hmd";
constexpr std::chrono::milliseconds kWaitLimit{200};

// The live-view block is freed before its pointer is cleared, so a block left behind by the
// previous run is not leaked.
void resetSharedValues() {
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
    releaseDeliveredPicture();
    fileto = 0;
    imagesPerShot = 1;
    transfered = 0;
    transferFailed = 0;
    liveViewRunning = 0;
    afFrameWidth = afFrameHeight = afInFocus = 0;
    std::memset(savedFileNames, 0, sizeof savedFileNames);
    cameratype = 0;
    lastFileIndex = 0;
    g_bFileRemoved = false;
    movieCancelled.store(0);
}

// Removes what a run wrote into the working directory; the module file stays.
void removeWrittenFiles() {
    // Works on ".", so it relies on the working directory that prepareHeronRuns set.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != kModuleName)
            std::filesystem::remove_all(entry.path());
}

} // namespace

void prepareHeronRuns(const std::string& forwardingModule, HmdEntryPoint target,
                      ConsoleSource console) {
    char pattern[] = "/tmp/heron-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("no working directory");
    const std::filesystem::path directory(pattern);
    // The module is linked under the fixed name that removeWrittenFiles spares.
    std::filesystem::create_symlink(std::filesystem::absolute(forwardingModule),
                                    directory / kModuleName);
    std::filesystem::current_path(directory);
    // RTLD_NOW resolves every symbol at load time, so an unusable module fails here rather than on
    // a later call.
    void* module = dlopen((directory / kModuleName).c_str(), RTLD_NOW);
    auto* forward =
        module != nullptr
            ? reinterpret_cast<void (*)(HmdEntryPoint)>(dlsym(module, "FuzzModuleForward"))
            : nullptr;
    if (forward == nullptr)
        throw std::runtime_error("the forwarding module cannot be loaded");
    forward(target);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    platform::setSleepHook([](int) {});
    platform::setInputSource(std::move(console));
    setCompletionWaitLimit(kWaitLimit);
}

void runHeron(const std::function<void(HeronCamera&)>& operation, int itemWaitLimitMs) {
    resetSharedValues();
    {
        HeronCamera camera;
        camera.itemWaitLimitMs = itemWaitLimitMs;
        camera.movieWaitLimitMs = itemWaitLimitMs;
        operation(camera);
        // The frame block is freed while the camera still exists, before the destructor runs.
        std::free(liveViewBlock);
        liveViewBlock = nullptr;
    }
    resetSharedValues();
    removeWrittenFiles();
}
