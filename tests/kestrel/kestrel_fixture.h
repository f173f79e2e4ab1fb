// Fixture for driver tests against the simulated Kestrel camera: no simulated delays, a
// private working directory, captured output channels and recorded sleeps.
#pragma once

#include "state/shared_state.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_camera.h"
#include "kestrel/kestrel_state.h"
#include "output_capture.h"
#include "platform/message_loop.h"
#include "sleep_recorder.h"
#include "shared_state_reset.h"
#include "temp_work_dir.h"
#include "transfer_progress_recorder.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>


class KestrelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kestrel_sim::reset();
        kestrel_sim::setTimeFactor(0);
        reportedProgress().clear();
        resetSharedState();
        imagesPerShot = 1;
        platform::resetQuit();
    }

    std::unique_ptr<KestrelCamera> openCamera() {
        auto camera = std::make_unique<KestrelCamera>();
        camera->downloadTimeoutMs = 3000;
        output.clear();
        kestrel_sim::clearCallLog();
        return camera;
    }

    // Runs the posted camera events that are due (events after a capture's wait ended).
    static void deliverPendingEvents() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    static std::vector<std::string> calledFunctions() {
        std::vector<std::string> names;
        for (const kestrel_sim::Call& call : kestrel_sim::callLog())
            names.push_back(call.function);
        return names;
    }

    // The calls of one function, in order.
    static std::vector<kestrel_sim::Call> callsOf(const std::string& function) {
        std::vector<kestrel_sim::Call> calls;
        for (const kestrel_sim::Call& call : kestrel_sim::callLog())
            if (call.function == function)
                calls.push_back(call);
        return calls;
    }

    TempWorkDir workDir;
    OutputCapture output;
    SleepRecorder sleeps;
};
