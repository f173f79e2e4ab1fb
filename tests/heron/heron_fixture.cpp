/*
 * Prepares every Heron test: one process-wide attachment to the simulated module is reset, the
 * program's shared globals go back to their starting values, and a fresh working directory gets a
 * link to the module plus an empty installed folder. Tests then call openCamera, which clears
 * captured output and the simulator's command log after the camera opens, so commandsOf and
 * commandTrail see only the commands the test itself causes. TearDown fails any test that ends
 * with entryPoint still set.
 */
#include "heron_fixture.h"

#include "heron/capability_access.h"
#include "heron/module_loader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr char kModuleName[] = "heron.hmd";

} // namespace

heron_sim::Control& HeronTest::sim() {
    // Attached once and kept for the whole process, so every test shares this Control and SetUp
    // must reset it.
    static heron_sim::Control* control = heron_sim::attach(HERON_MODULE_PATH);
    return *control;
}

void HeronTest::SetUp() {
    ASSERT_NE(&sim(), nullptr);
    sim().reset();
    resetSharedState();
    imagesPerShot = 1;
    lastFileIndex = 0;
    g_bFileRemoved = false;
    cameratype = 0;
    platform::resetQuit();
    reportedProgress().clear();
    progressObserver() = {};
    setCompletionWaitLimit(std::chrono::milliseconds(2000));
    // The link lets the driver's search find the module in the working directory; files() leaves
    // this name out of its list.
    std::filesystem::create_symlink(HERON_MODULE_PATH, workDir.path() + "/" + kModuleName);
    std::filesystem::create_directory(installedFolder());
    installedModuleFolder = installedFolder();
}

void HeronTest::TearDown() {
    progressObserver() = {};
    // entryPoint still set means a camera was not destroyed before the test body ended.
    EXPECT_EQ(entryPoint, nullptr) << "a camera was left open";
}

std::unique_ptr<HeronCamera> HeronTest::openCamera() {
    auto camera = std::make_unique<HeronCamera>();
    camera->itemWaitLimitMs = 200;
    camera->movieWaitLimitMs = 200;
    output.clear();
    sim().clearCommandLog();
    return camera;
}

void HeronTest::chooseTwoFileQuality(HeronCamera& camera) {
    camera.listQuality();
    for (int32_t i = 0; i < camera.qualityCount; ++i)
        if (std::strchr(camera.qualityNames[i], '+') != nullptr) {
            camera.setQuality(i);
            imagesPerShot = 2;
            return;
        }
    FAIL() << "no two-file quality";
}

std::vector<heron_sim::Command> HeronTest::commandsOf(uint32_t command) {
    std::vector<heron_sim::Command> matching;
    for (const heron_sim::Command& logged : sim().commandLog())
        if (logged.command == command)
            matching.push_back(logged);
    return matching;
}

std::vector<std::string> HeronTest::commandTrail() {
    std::vector<std::string> trail;
    for (const heron_sim::Command& logged : sim().commandLog())
        if (logged.command != HMD_CMD_POLL)
            trail.push_back(std::to_string(logged.command) + ":" + std::to_string(logged.param));
    return trail;
}

std::string HeronTest::installedFolder() const {
    return workDir.path() + "/installed";
}

std::vector<std::string> HeronTest::files() const {
    std::vector<std::string> names = workDir.files();
    names.erase(std::remove(names.begin(), names.end(), kModuleName), names.end());
    return names;
}
