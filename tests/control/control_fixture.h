// Fixture for the command layer against the simulated cameras, without a window: the stand-in
// Heron module linked into a private working directory, no simulated delays, captured output
// channels and recorded sleeps; helpers that wait on conditions and record the signals.
#pragma once

#include "control/camera_control.h"
#include "heron_module_sim.h"
#include "kcsdk_sim.h"
#include "output_capture.h"
#include "sleep_recorder.h"
#include "temp_work_dir.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class ControlTest : public ::testing::Test {
  public:
    static QByteArray sha256OfFile(const QString& name);

  protected:
    static heron_sim::Control& heron();

    void SetUp() override;
    // Fresh simulated cameras and process-wide values, as at program start.
    static void resetCameras();

    // The command layer with this many cameras of each make; with two the Kestrel camera is
    // the active one.
    std::unique_ptr<control::CameraControl> openCameras(int kestrel, int heron);

    // Dispatches events until done() holds; false after limitMs.
    static bool waitUntil(const std::function<bool()>& done, int limitMs = 5000);
    // Runs action from the first dispatch of the next nested wait.
    static void insideNextWait(std::function<void()> action);

    // A quality of two files (raw and JPEG) chosen as the window's list would choose it.
    static void chooseTwoFileQuality(control::CameraControl& control);

    TempWorkDir workDir;
    OutputCapture output;
    SleepRecorder sleeps;
};

// The command layer's signals as texts, in the order they came.
class SignalTrail {
  public:
    explicit SignalTrail(control::CameraControl& control);
    QStringList texts;
};
