/*
 * Checks how Camera, built on KestrelCamera and HeronCamera, chooses its vendor and routes each
 * call by the kestrelActive and heronActive flags, against simulated SDKs. Each test sets up the
 * simulators before it constructs a Camera, because construction counts the connected cameras,
 * sets the flags and writes its debug lines. CameraTest runs in a fresh temporary working
 * directory with no Heron module, so only Kestrel can be found. CameraWithHeronTest links the
 * Heron module into that directory.
 */
#include "camera/camera.h"
#include "heron/module_loader.h"
#include "heron_module_sim.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_state.h"
#include "output_capture.h"
#include "platform/message_loop.h"
#include "state/shared_state.h"
#include "temp_work_dir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

class CameraTest : public ::testing::Test {
  protected:
    // Resets the Kestrel simulator, its time factor and the quit state before any Camera is built,
    // so no test sees another test's setup.
    void SetUp() override {
        kestrel_sim::reset();
        kestrel_sim::setTimeFactor(0);
        platform::resetQuit();
        // Only the working directory's module counts, whatever is installed on the machine.
        installedModuleFolder.clear();
    }
    TempWorkDir workDir;
    OutputCapture output;
};

// Two Kestrel cameras still give a count of one; with no Heron module, heronActive stays false in
// every case.
TEST_F(CameraTest, ChoosesTheVendorFromTheCamerasFound) {
    struct Case {
        int kestrelCameras;
        bool kestrelActive;
        int32_t count;
        const char* countLine;
    };
    const Case cases[] = {
        {1, true, 1, "Kestrel:1 Heron:0 total:1\n"},
        {2, true, 1, "Kestrel:1 Heron:0 total:1\n"},
        {0, false, 0, "Kestrel:0 Heron:0 total:0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kestrelCameras);
        kestrel_sim::setConnectedCameras(c.kestrelCameras);
        // Cleared before each construction so the checked lines come from this Camera alone: the
        // Kestrel constructor line first, then the Camera constructor line, then the count line
        // last.
        output.clear();
        Camera camera;
        EXPECT_EQ(camera.kestrelActive, c.kestrelActive);
        EXPECT_FALSE(camera.heronActive);
        EXPECT_EQ(camera.cameraCount, c.count);
        const auto& lines = output.debugWrites();
        // Guards the index lines.size() - 2 below, which would wrap around with fewer than two
        // lines.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Camera constructor called\n");
        EXPECT_EQ(lines.back(), c.countLine);
        EXPECT_EQ(lines.front(), "Kestrel constructor called\n");
    }
}

// The SDK's terminate call is counted only when the Camera is destroyed at the end of the inner
// scope, and only once.
TEST_F(CameraTest, DestructionTerminatesTheSdkOnce) {
    {
        Camera camera;
        EXPECT_EQ(kestrel_sim::terminateCount(), 0);
    }
    EXPECT_EQ(kestrel_sim::terminateCount(), 1);
}

// With both flags false the names still come from the Kestrel tables. getCameraName returns the
// Camera's own nameBuffer, which the Heron branch later rewrites in place, so the pointer kept
// from the first call sees the new text.
TEST_F(CameraTest, NamesAnswerFromKestrelUnlessHeronIsActive) {
    kestrel_sim::setModelName("Kestrel Body");
    Camera camera;
    camera.kestrelActive = false;
    EXPECT_EQ(camera.getIsoNames(), camera.KestrelCamera::isoNames[0]);
    EXPECT_EQ(camera.getQualityNames(), camera.KestrelCamera::qualityNames[0]);
    char* name = camera.getCameraName();
    EXPECT_STREQ(name, "Kestrel Body");
    EXPECT_EQ(name, camera.nameBuffer);

    // Through either base the same overrides answer.
    KestrelCamera& kestrel = camera;
    // The getters are overrides in Camera, so a KestrelCamera or HeronCamera reference reaches the
    // same flag-based choice.
    HeronCamera& heron = camera;
    EXPECT_EQ(kestrel.getCameraName(), camera.nameBuffer);
    camera.heronActive = true;
    EXPECT_EQ(heron.getIsoNames(), camera.HeronCamera::isoNames[0]);
    EXPECT_EQ(kestrel.getQualityNames(), camera.HeronCamera::qualityNames[0]);
    EXPECT_EQ(camera.getCameraName(), name); // same buffer, now the Heron text
    EXPECT_STREQ(name, "");
}

// Worked case: Kestrel isoCount 3, Heron isoCount 5. With only Kestrel active the count is 3 and
// the transfer flag is downloadComplete (1). Once heronActive is also set, Heron wins for the
// count (5) and the transfer flag becomes transfered (0).
TEST_F(CameraTest, AccessorsReadTheActiveVendor) {
    Camera camera;
    camera.KestrelCamera::isoCount = 3;
    camera.HeronCamera::isoCount = 5;
    camera.KestrelCamera::captureOk = 1;
    camera.HeronCamera::captureOk = 0;
    downloadComplete = 1;
    transfered = 0;

    EXPECT_EQ(camera.getIsoCount(), 3);
    EXPECT_EQ(camera.getTransferDone(), 1);
    camera.heronActive = true; // both flags set, as right after finding two cameras
    EXPECT_EQ(camera.getIsoCount(), 5);
    EXPECT_EQ(camera.getTransferDone(), 0);
    EXPECT_EQ(camera.getCaptureResult(), 1); // the capture result asks Kestrel first
    camera.kestrelActive = false;
    EXPECT_EQ(camera.getCaptureResult(), 0);
    camera.heronActive = false;
    EXPECT_EQ(camera.getIsoCount(), 0); // no vendor: a defined zero
}

// Kestrel is offered two ISO values, and setIso(1) picks the second by index. The -1 call leaves
// lastResult at the invalid-parameter code without a second KcsSetPropertyData, so the log since
// clearCallLog holds only the index-1 call.
TEST_F(CameraTest, ForwardsToTheActiveDriverWithTheArgumentUnchanged) {
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50}, 0x48);
    Camera camera;
    camera.listIso();
    EXPECT_EQ(camera.getIsoCount(), 2);
    kestrel_sim::clearCallLog();
    camera.setIso(1);
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_ISO), 0x50);
    camera.setIso(-1); // reaches the driver, which sends nothing for "no selection"
    EXPECT_EQ(camera.KestrelCamera::lastResult, KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(kestrel_sim::callCount("KcsSetPropertyData"), 1);

    // With neither vendor active the forwarding calls reach no driver: the Kestrel call log stays
    // empty and the battery reads zero.
    camera.kestrelActive = false;
    kestrel_sim::clearCallLog();
    camera.takePicture();
    camera.autoFocus();
    EXPECT_EQ(camera.batteryLevel(), 0);
    EXPECT_TRUE(kestrel_sim::callLog().empty());
}

// With the Heron module in the working directory: the Heron camera alone, and both cameras.
class CameraWithHeronTest : public CameraTest {
  protected:
    // Attaches the simulator to the built Heron module, resets it, and links the module as
    // heron.hmd into the working directory, the only place counted since installedModuleFolder was
    // cleared.
    void SetUp() override {
        CameraTest::SetUp();
        heron = heron_sim::attach(HERON_MODULE_PATH);
        ASSERT_NE(heron, nullptr);
        heron->reset();
        std::filesystem::create_symlink(HERON_MODULE_PATH, workDir.path() + "/heron.hmd");
    }
    heron_sim::Control* heron = nullptr;
};

// Both flags are set when both makes are found, and the count adds them. The count line only has
// to appear somewhere among the debug writes, not at a fixed position.
TEST_F(CameraWithHeronTest, CountsBothVendors) {
    struct Case {
        int kestrelCameras;
        int heronCameras;
        bool kestrelActive;
        bool heronActive;
        const char* countLine;
    };
    const Case cases[] = {
        {0, 1, false, true, "Kestrel:0 Heron:1 total:1\n"},
        {1, 1, true, true, "Kestrel:1 Heron:1 total:2\n"},
        {1, 0, true, false, "Kestrel:1 Heron:0 total:1\n"},
        {0, 0, false, false, "Kestrel:0 Heron:0 total:0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countLine);
        kestrel_sim::setConnectedCameras(c.kestrelCameras);
        heron->setConnectedCameras(c.heronCameras);
        output.clear();
        Camera camera;
        EXPECT_EQ(camera.kestrelActive, c.kestrelActive);
        EXPECT_EQ(camera.heronActive, c.heronActive);
        EXPECT_EQ(camera.cameraCount, c.kestrelCameras + c.heronCameras);
        EXPECT_THAT(output.debugWrites(), ::testing::Contains(c.countLine));
    }
}

// kestrelActive is cleared so every getter takes the Heron branch. The name, ISO list and battery
// come from the Heron simulator. setIso(-1) sends no capability-set command. getCaptureResult
// reads HeronCamera::captureOk and getTransferDone reads transfered.
TEST_F(CameraWithHeronTest, HeronActiveAnswersFromTheHeronDriver) {
    Camera camera;
    camera.kestrelActive = false;
    EXPECT_STREQ(camera.getCameraName(), "Heron H-1");
    camera.listIso();
    EXPECT_EQ(camera.getIsoCount(), camera.HeronCamera::isoCount);
    EXPECT_GT(camera.getIsoCount(), 1);
    camera.setIso(1);
    EXPECT_EQ(heron->capabilityValue(kCapability_Iso), 1);
    heron->clearCommandLog();
    camera.setIso(-1);
    EXPECT_EQ(heron->commandCount(HMD_CMD_CAP_SET), 0);
    camera.HeronCamera::captureOk = 1;
    camera.KestrelCamera::captureOk = 0;
    EXPECT_EQ(camera.getCaptureResult(), 1);
    transfered = 1;
    EXPECT_EQ(camera.getTransferDone(), 1);
    EXPECT_EQ(camera.batteryLevel(), 75);
    kestrel_sim::clearCallLog();
    camera.takePicture();
    EXPECT_TRUE(kestrel_sim::callLog().empty());
}
