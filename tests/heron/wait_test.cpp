// The driver's waits for the camera, on the recorded clock: a command's completion wait counts
// its limit from the command and leaves out the time the user takes to answer the module's
// question; a shutter the camera refuses or fails ends the capture at once; the waits for a
// shot's picture and for a movie last one limit each, the same as the other make's.
#include "heron/capability_access.h"
#include "heron_fixture.h"
#include "platform/sleep.h"
#include "platform/standard_input.h"

#include <algorithm>
#include <chrono>
#include <optional>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

using std::chrono::milliseconds;

// Whether the camera's children were read after the start of that shutter (a wait for the
// shot's picture).
bool childrenReadAfterShutter(const std::vector<heron_sim::Command>& log, uint32_t shutter) {
    const auto started = std::find_if(log.begin(), log.end(), [shutter](const auto& logged) {
        return logged.command == HMD_CMD_CAP_START && logged.param == shutter;
    });
    return std::any_of(started, log.end(), [](const auto& logged) {
        return logged.command == HMD_CMD_CAP_GET && logged.param == kCapability_Children;
    });
}

} // namespace

// A minute without any sign from the camera, then a command it answers a few polls later.
TEST_F(HeronTest, CommandAnsweredAfterALongQuietTimeSucceeds) {
    auto camera = openCamera();
    setCompletionWaitLimit(milliseconds(50));
    platform::sleepMs(60000);
    sim().setCompletionDelayPolls(3);
    EXPECT_EQ(camera->batteryLevel(), 75);
}

// The module asks during the command's wait and the user takes a minute to answer; the
// command completes a few polls after the answer.
TEST_F(HeronTest, TimeTakenToAnswerTheModuleIsLeftOutOfTheWaitLimit) {
    auto camera = openCamera();
    setCompletionWaitLimit(milliseconds(50));
    platform::setInputSource([] {
        platform::sleepMs(60000);
        return std::optional<std::string>("y");
    });
    sim().raiseUiRequest(HMD_UI_YES_NO, "Format the card?", "All pictures will be lost.");
    sim().setCompletionDelayPolls(3);
    EXPECT_EQ(camera->batteryLevel(), 75);
    platform::setInputSource({});
    EXPECT_THAT(sim().uiAnswers(), ElementsAre(HMD_ANSWER_YES));
}

// Nothing is waited for after a shutter that made no picture: no look for the shot's item.
TEST_F(HeronTest, ShutterRefusedOrFailedEndsTheCaptureAtOnce) {
    struct Case {
        const char* name;
        bool both;
        bool failedInCompletion;
    };
    const Case cases[] = {
        {"Take Picture, shutter refused", false, false},
        {"Take Picture, shutter failed in its completion", false, true},
        {"Both, shutter refused", true, false},
        {"Both, shutter failed in its completion", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        const uint32_t shutter = c.both ? kCapability_CaptureToMemory : kCapability_Capture;
        if (c.failedInCompletion)
            sim().failCompletion(HMD_CMD_CAP_START, shutter, HMD_ERR_BUSY, 1);
        else
            sim().failCommand(HMD_CMD_CAP_START, shutter, false, HMD_START_REFUSED, 1);
        auto camera = openCamera();
        fileto = 1;
        if (c.both) {
            camera->triggerCapture();
            camera->downloadCaptured();
        } else {
            camera->takePictureToFile();
        }
        EXPECT_EQ(camera->captureOk, 0);
        EXPECT_THAT(output.debugWrites(), Contains("cature error\n"));
        EXPECT_THAT(output.debugWrites(), Not(Contains("no new item from the camera\n")));
        EXPECT_FALSE(childrenReadAfterShutter(sim().commandLog(), shutter));
        EXPECT_TRUE(sim().items().empty());
        EXPECT_TRUE(files().empty());
    }
}

// A camera that never reports the picture or the movie: each wait lasts its limit, 30 s and
// 60 s as for the other make, on the recorded clock (the capture's 800 ms after the shutter
// besides).
TEST_F(HeronTest, WaitsForAnItemThatNeverComesLastTheirLimits) {
    auto camera = std::make_unique<HeronCamera>();
    sim().setShotsCreateNoItem(true);
    milliseconds before = sleeps.slept();
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_GE(sleeps.slept() - before, milliseconds(30800));
    EXPECT_LT(sleeps.slept() - before, milliseconds(31000));
    camera->startMovie();
    sim().setMovieCreatesNoItem(true);
    before = sleeps.slept();
    camera->stopMovie();
    EXPECT_EQ(transferFailed, 1);
    EXPECT_GE(sleeps.slept() - before, milliseconds(60000));
    EXPECT_LT(sleeps.slept() - before, milliseconds(60200));
}
