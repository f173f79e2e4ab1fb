/*
 * Tests the KestrelCamera constructor and destructor against the simulator. The constructor starts
 * the SDK, lists cameras, opens a session on the first one, prepares it with shutter commands, an
 * event handler, the save target and the host capacity, and saves the live-view output device.
 * Tests check the debug and stdout messages, the exact order of SDK calls and how each failure is
 * handled. The tests also check when the SDK is terminated, either at once or at destruction.
 */
#include "kestrel_fixture.h"

using ::testing::ElementsAre;

TEST_F(KestrelTest, OpensFirstCameraWithMessagesAndCallsInOrder) {
    kestrel_sim::setModelName("Kestrel Test Body");
    KestrelCamera camera;

    EXPECT_EQ(camera.kestrelCount, 1);
    EXPECT_STREQ(camera.cameraName, "Kestrel Test Body");
    EXPECT_THAT(output.debugWrites(), ElementsAre("Kestrel constructor called\n"));
    EXPECT_EQ(output.stdoutText(), "Getting camera list...camera count is 1\n");
    // The expected order is: SDK start, camera list, its count, child 0, device info, session,
    // shutter halfway without AF, shutter off, event handler, save target, capacity, and finally
    // the read of the output device.
    EXPECT_THAT(calledFunctions(),
                ElementsAre("KcsInitializeSDK", "KcsGetCameraList", "KcsGetChildCount",
                            "KcsGetChildAtIndex", "KcsGetDeviceInfo", "KcsOpenSession",
                            "KcsSendCommand", "KcsSendCommand", "KcsSetObjectEventHandler",
                            "KcsSetPropertyData", "KcsSetCapacity", "KcsGetPropertyData"));
    const auto commands = callsOf("KcsSendCommand");
    EXPECT_EQ(commands[0].args[1], KCS_CMD_SHUTTER_BUTTON);
    EXPECT_EQ(commands[0].args[2], KCS_SHUTTER_HALFWAY_NO_AF);
    EXPECT_EQ(commands[1].args[2], KCS_SHUTTER_OFF);
    EXPECT_EQ(callsOf("KcsSetObjectEventHandler")[0].args[1], KCS_EVENT_ALL_OBJECT);
    const auto saveTo = callsOf("KcsSetPropertyData")[0];
    EXPECT_EQ(saveTo.args[1], KCS_PROP_SAVE_TO);
    EXPECT_EQ(saveTo.args.back(), KCS_SAVE_TO_HOST);
    EXPECT_EQ(callsOf("KcsGetPropertyData")[0].args[1], KCS_PROP_LIVE_VIEW_OUTPUT);
    // The output device read at start-up is kept in savedOutputDevice for the restores after live
    // view and movies.
    EXPECT_EQ(savedOutputDevice,
              static_cast<uint32_t>(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_OUTPUT)));
}

TEST_F(KestrelTest, NoCameraLeavesCountZeroAndSdkStarted) {
    kestrel_sim::setConnectedCameras(0);
    {
        KestrelCamera camera;
        // With no camera the SDK stays started; only the destructor terminates it, once.
        EXPECT_EQ(camera.kestrelCount, 0);
        EXPECT_STREQ(camera.cameraName, "");
        EXPECT_THAT(output.debugWrites(),
                    ElementsAre("Kestrel constructor called\n", "no Kestrel cameras...\n"));
        EXPECT_EQ(kestrel_sim::terminateCount(), 0);
    }
    EXPECT_EQ(kestrel_sim::terminateCount(), 1);
}

TEST_F(KestrelTest, CameraListFailureTerminatesAtOnceAndAgainAtDestruction) {
    // A failed camera list terminates the SDK at once, and the destructor terminates it again, so
    // the count reaches 2.
    kestrel_sim::failCall("KcsGetCameraList", 1, KCS_ERR_INTERNAL);
    {
        KestrelCamera camera;
        EXPECT_EQ(camera.kestrelCount, 0);
        EXPECT_STREQ(camera.cameraName, "");
        EXPECT_EQ(output.stdoutText(), "Getting camera list...can't get camera list...");
        EXPECT_EQ(kestrel_sim::terminateCount(), 1);
    }
    EXPECT_EQ(kestrel_sim::terminateCount(), 2);
}

TEST_F(KestrelTest, FailingCountCallIsTakenAsNoCamera) {
    kestrel_sim::failCall("KcsGetChildCount", 1, KCS_ERR_INTERNAL);
    KestrelCamera camera;
    // A failing count call is taken as zero cameras, so no session is opened.
    EXPECT_EQ(camera.kestrelCount, 0);
    EXPECT_EQ(camera.cameraListCount, 0u);
    EXPECT_EQ(callsOf("KcsOpenSession").size(), 0u);
}

TEST_F(KestrelTest, TwoCamerasOpenOnlyTheFirst) {
    kestrel_sim::setConnectedCameras(2);
    KestrelCamera camera;
    EXPECT_EQ(camera.kestrelCount, 1);
    EXPECT_EQ(camera.cameraListCount, 2u);
    EXPECT_EQ(output.stdoutText(), "Getting camera list...camera count is 2\n");
    // With two cameras connected, only index 0 is fetched and opened.
    const auto children = callsOf("KcsGetChildAtIndex");
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].args[1], 0);
}

TEST_F(KestrelTest, LongModelTextIsCutToTheNameField) {
    const std::string longName(120, 'K');
    kestrel_sim::setModelName(longName);
    KestrelCamera camera;
    // The model text is cut to one less than the field length, leaving room for the terminator.
    EXPECT_EQ(std::string(camera.cameraName), longName.substr(0, kCameraNameLength - 1));
}

TEST_F(KestrelTest, PreparationFailuresAreReportedAndStartUpGoesOn) {
    struct Case {
        const char* function;
        KcsError code;
        const char* line;
    };
    // Each preparation failure prints its own line, and the constructor still goes on to the last
    // step and counts the camera as open.
    const Case cases[] = {
        {"KcsSendCommand", KCS_ERR_COMMAND_REFUSED, "Failed to halfway err\n"},
        {"KcsSetObjectEventHandler", KCS_ERR_INTERNAL, "can't hookup handle routine\n"},
        {"KcsSetPropertyData", KCS_ERR_INTERNAL, "can't setup saveto target to host\n"},
        {"KcsSetCapacity", KCS_ERR_INTERNAL, "can't setup host capacity\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Repeats SetUp's simulator steps, since each case constructs a camera on a fresh
        // simulator with one injected fault.
        kestrel_sim::reset();
        kestrel_sim::setTimeFactor(0);
        kestrel_sim::failCall(c.function, 1, c.code);
        output.clear();
        KestrelCamera camera;
        EXPECT_NE(output.stdoutText().find(c.line), std::string::npos) << output.stdoutText();
        EXPECT_EQ(calledFunctions().back(), "KcsGetPropertyData"); // the last step still ran
        EXPECT_EQ(camera.kestrelCount, 1);
    }
}
