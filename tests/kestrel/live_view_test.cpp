/*
 * Tests live-view frame fetching and its neighbours against the simulated camera: retrying while
 * frames are not ready, choosing the AF frame from the focus points, the frame's coordinate
 * system, saving and restoring the output device around live view and movies, downloading a
 * stopped movie, autofocus commands and the battery level. Each test drives a camera opened by the
 * fixture. It then checks the globals the driver fills (liveViewStreamRef, the afFrame bounds,
 * savedFileNames) and the simulator's call log and property values. Tests that fetch a frame
 * release liveViewStreamRef themselves.
 */
#include "kestrel_fixture.h"

using ::testing::ElementsAre;

namespace {

// The point is zero-initialised, then given validity, selection, focus state and an x, y, width,
// height rect.
FocusPoint point(uint32_t valid, uint32_t selected, uint32_t state, int32_t x, int32_t y, int32_t w,
                 int32_t h) {
    FocusPoint p{};
    p.valid = valid;
    p.selected = selected;
    p.focusState = state;
    p.rect = {x, y, w, h};
    return p;
}

} // namespace

TEST_F(KestrelTest, FrameFetchRetriesWhileNotReady) {
    struct Case {
        int notReady;
        int downloads;
        bool frame;
    };
    // With n not-ready frames there are n + 1 downloads and n sleeps of 250 ms, until 10 attempts
    // are used. From 10 not-ready frames on, there are 10 downloads, 10 sleeps and no frame, so 25
    // behaves like 10.
    const Case cases[] = {{0, 1, true}, {3, 4, true}, {10, 10, false}, {25, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notReady);
        auto camera = openCamera();
        camera->liveViewOn();
        kestrel_sim::setNotReadyFrames(c.notReady);
        kestrel_sim::clearCallLog();
        // A recorder made in this iteration, so the expected sleep list is compared against this
        // fetch's sleeps.
        SleepRecorder recorder;
        camera->getLiveViewImage();
        EXPECT_EQ(callsOf("KcsDownloadLiveViewImage").size(), static_cast<size_t>(c.downloads));
        EXPECT_EQ(recorder.sleeps(), std::vector<int>(std::min(c.notReady, 10), 250));
        if (c.frame) {
            ASSERT_NE(camera->liveViewFrame, nullptr);
            EXPECT_GT(camera->liveViewFrameLength, 0u);
            EXPECT_EQ(camera->liveViewFrame[0], 0xFF); // a JPEG starts with SOI
            EXPECT_EQ(camera->liveViewFrame[1], 0xD8);
            EXPECT_NE(liveViewStreamRef, nullptr);
            KcsRelease(liveViewStreamRef);
        } else {
            // An empty fetch: nothing to decode and nothing left for the window to release.
            EXPECT_EQ(camera->liveViewFrame, nullptr);
            EXPECT_EQ(camera->liveViewFrameLength, 0u);
            EXPECT_EQ(liveViewStreamRef, nullptr);
        }
        // Nulls the global in both branches, so the next case's checks start from null.
        liveViewStreamRef = nullptr;
    }
}

TEST_F(KestrelTest, FirstValidSelectedInFocusPointGivesTheFrame) {
    struct Case {
        const char* name;
        std::vector<FocusPoint> points;
        uint32_t count;
        int32_t inFocus;
        int32_t left, right, top, bottom;
    };
    // The AF frame comes from the first point that is valid, selected and in focus, with right =
    // left + width and bottom = top + height. For the first case that gives 10 + 30 = 40 and 20 +
    // 40 = 60. Focus states 1 and 0x10 count as in focus. When no point qualifies, the -1
    // sentinels stay and afInFocus is 0. A count of 5000 is cut to the points the record holds.
    const Case cases[] = {
        {"two in focus, the first wins",
         {point(1, 1, 1, 10, 20, 30, 40), point(1, 1, 1, 100, 200, 30, 40)},
         2,
         1,
         10,
         40,
         20,
         60},
        {"state 0x10 counts as focus", {point(1, 1, 0x10, 5, 6, 7, 8)}, 1, 1, 5, 12, 6, 14},
        {"state 0 or 2 does not",
         {point(1, 1, 0, 1, 1, 1, 1), point(1, 1, 2, 2, 2, 2, 2)},
         2,
         0,
         -1,
         -1,
         -1,
         -1},
        {"not selected or not valid",
         {point(1, 0, 1, 1, 1, 1, 1), point(0, 1, 1, 2, 2, 2, 2)},
         2,
         0,
         -1,
         -1,
         -1,
         -1},
        {"count beyond the record is clamped",
         {point(0, 0, 0, 0, 0, 0, 0)},
         5000,
         0,
         -1,
         -1,
         -1,
         -1},
        {"count past the listed points", {point(1, 1, 1, 9, 9, 1, 1)}, 1, 1, 9, 10, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = openCamera();
        camera->liveViewOn();
        // Sentinels that show whether the fetch wrote the frame at all.
        afFrameLeft = afFrameRight = afFrameTop = afFrameBottom = -1;
        kestrel_sim::setFocusPoints(c.points, c.count);
        camera->getLiveViewImage();
        EXPECT_EQ(afInFocus, c.inFocus);
        EXPECT_EQ(afFrameLeft, c.left);
        EXPECT_EQ(afFrameRight, c.right);
        EXPECT_EQ(afFrameTop, c.top);
        EXPECT_EQ(afFrameBottom, c.bottom);
        KcsRelease(liveViewStreamRef);
        liveViewStreamRef = nullptr;
    }
}

TEST_F(KestrelTest, CoordinateSystemComesWithTheFrame) {
    // Set before the camera opens, so the fetched frame carries a 4000x2250 space.
    kestrel_sim::setCoordinateSystem(4000, 2250);
    auto camera = openCamera();
    camera->liveViewOn();
    camera->getLiveViewImage();
    EXPECT_EQ(liveViewCoordWidth, 4000);
    EXPECT_EQ(liveViewCoordHeight, 2250);
    KcsRelease(liveViewStreamRef);
}

TEST_F(KestrelTest, OutputDeviceIsRestoredAfterLiveViewAndMovie) {
    // The camera screen was the output before live view. liveViewOn switches the output to 3, and
    // liveViewOff writes back the saved value with one 300 ms pause.
    kestrel_sim::setPropertyValue(KCS_PROP_LIVE_VIEW_OUTPUT, KCS_OUTPUT_CAMERA_SCREEN);
    auto camera = openCamera();
    camera->liveViewOn();
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT), 3);
    camera->liveViewOff();
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT), 1);
    EXPECT_THAT(sleeps.sleeps(), ElementsAre(300));
}

TEST_F(KestrelTest, MovieWithoutLiveViewRestoresTheOutputDevice) {
    kestrel_sim::setPropertyValue(KCS_PROP_LIVE_VIEW_OUTPUT, 0);
    auto camera = openCamera();
    // With live view off, starting a movie switches the output to the camera screen, and stopping
    // it restores the saved 0.
    camera->startMovie();
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT), KCS_OUTPUT_CAMERA_SCREEN);
    camera->stopMovie();
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT), 0);
}

TEST_F(KestrelTest, MovieDuringWindowLiveViewLeavesTheOutputDeviceAlone) {
    auto camera = openCamera();
    camera->liveViewOn();
    // Marks the window's live view as running, so the movie must not touch the output device. The
    // loop checks that no call carries the output property as its second argument; calls with
    // fewer arguments are compared as 0.
    liveViewRunning = 1;
    kestrel_sim::clearCallLog();
    camera->startMovie();
    camera->stopMovie();
    for (const kestrel_sim::Call& call : kestrel_sim::callLog())
        EXPECT_NE(call.args.size() > 1 ? call.args[1] : 0, KCS_PROP_LIVE_VIEW_OUTPUT)
            << call.function;
}

TEST_F(KestrelTest, StoppedMovieArrivesInTheWorkingDirectoryAndLeavesTheCard) {
    auto camera = openCamera();
    camera->startMovie();
    // A movie is recorded to the camera, one file per shot.
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_SAVE_TO), KCS_SAVE_TO_CAMERA);
    EXPECT_EQ(imagesPerShot, 1);
    camera->stopMovie();
    // Pumps messages until the download reports completion or waitMessage returns false.
    while (!downloadComplete && platform::waitMessage()) {
    }
    const std::vector<std::string> files = workDir.files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_STREQ(savedFileNames[0], files[0].c_str());
    // The file lands in the working directory as a RIFF container, and the camera's card is
    // emptied after the download.
    EXPECT_EQ(workDir.read(files[0]).substr(0, 4), "RIFF");
    EXPECT_TRUE(kestrel_sim::cardFileNames().empty());

    // The next still capture goes back to the PC and keeps its pictures on the card.
    camera->takePictureToFile();
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_SAVE_TO), KCS_SAVE_TO_HOST);
    EXPECT_EQ(deleteAfterDownload, 0);
}

TEST_F(KestrelTest, MovieStartFailuresAreReported) {
    auto camera = openCamera();
    // The save-to failure is reported, the movie start that follows fails too, and lastResult
    // keeps a failing code.
    kestrel_sim::failCallWith("KcsSetPropertyData", KCS_PROP_SAVE_TO, KCS_ERR_INTERNAL);
    camera->startMovie();
    EXPECT_NE(output.debugText().find("can't setup saveto target to KestrelCamera\n"),
              std::string::npos);
    EXPECT_NE(output.debugText().find("can't start movie\n"), std::string::npos);
    EXPECT_NE(camera->lastResult, KCS_OK);
}

TEST_F(KestrelTest, AutoFocusStartsWaitsAndStops) {
    auto camera = openCamera();
    camera->autoFocus();
    // autoFocus sends the live-view AF command with 1, waits 500 ms, then sends it again with 0.
    const auto commands = callsOf("KcsSendCommand");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].args[1], KCS_CMD_LIVE_VIEW_AF);
    EXPECT_EQ(commands[0].args[2], 1);
    EXPECT_EQ(commands[1].args[2], 0);
    EXPECT_THAT(sleeps.sleeps(), ElementsAre(500));

    // The failure affects both commands: the off command is still sent after the on command fails,
    // and both failures are reported.
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_LIVE_VIEW_AF, KCS_ERR_INTERNAL);
    camera->autoFocus();
    EXPECT_NE(output.debugText().find("auto focus on failed\n"), std::string::npos);
    EXPECT_NE(output.debugText().find("auto focus off failed\n"), std::string::npos);
}

TEST_F(KestrelTest, BatteryLevelPassesThroughAndAFailedReadGivesZero) {
    auto camera = openCamera();
    kestrel_sim::setBatteryLevel(42);
    EXPECT_EQ(camera->batteryLevel(), 42);
    // The AC power value is reported as -1, and a failed read as 0.
    kestrel_sim::setBatteryLevel(KCS_BATTERY_AC_POWER);
    EXPECT_EQ(camera->batteryLevel(), -1);
    kestrel_sim::failCallWith("KcsGetPropertyData", KCS_PROP_BATTERY_LEVEL, KCS_ERR_INTERNAL);
    EXPECT_EQ(camera->batteryLevel(), 0);
}
