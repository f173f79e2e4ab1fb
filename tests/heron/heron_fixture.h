// Fixture for driver tests against the simulated Heron camera: the stand-in module linked into
// a private working directory (the driver loads it from there, the test controls the same
// instance), no simulated delays, captured output channels and recorded sleeps.
#pragma once

#include "heron/heron_camera.h"
#include "heron/heron_state.h"
#include "heron_module_sim.h"
#include "output_capture.h"
#include "platform/message_loop.h"
#include "shared_state_reset.h"
#include "sleep_recorder.h"
#include "state/shared_state.h"
#include "temp_work_dir.h"
#include "transfer_progress_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class HeronTest : public ::testing::Test {
  protected:
    static heron_sim::Control& sim();

    void SetUp() override;
    void TearDown() override;

    // A camera opened as the program opens it, with the output and the command log cleared.
    std::unique_ptr<HeronCamera> openCamera();

    // Chooses the first quality whose name holds "+" (two files a shot).
    static void chooseTwoFileQuality(HeronCamera& camera);

    // The commands the module received, of one kind.
    static std::vector<heron_sim::Command> commandsOf(uint32_t command);
    // Commands in the log, as "command:param" texts, for order checks.
    static std::vector<std::string> commandTrail();
    // Files in the working directory apart from the module.
    std::vector<std::string> files() const;

    // Stands for the installed module folder (inside the working directory, whose search sees
    // only files): empty unless a test puts a module there.
    std::string installedFolder() const;

    TempWorkDir workDir;
    OutputCapture output;
    SleepRecorder sleeps;
};
