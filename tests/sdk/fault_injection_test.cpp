// Injected faults and the call log that tests read to check what a driver sent.
#include "sdk_test_support.h"

using namespace sdk_test;

namespace {

class FaultInjectionTest : public CameraTest {
  protected:
    // Sends the shutter button's off state, a command that answers KCS_OK in these tests when no
    // fault is set, so any other answer comes from the injected fault.
    KcsError shutter() { return KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_OFF); }
};

// nth is the call number given to failCall; results are the answers expected from the shutter()
// calls made after the fault is set, one entry per call in order.
struct NthCase {
    int nth;
    std::vector<KcsError> results;
};

class NthFaultTest : public FaultInjectionTest, public testing::WithParamInterface<NthCase> {};

TEST_P(NthFaultTest, OnlyTheNthCallFromTheRequestFails) {
    // This call is made before the fault is set and is not counted: with nth 3 it is the fourth
    // shutter call of the test that is refused, so counting starts at failCall.
    ASSERT_EQ(shutter(), KCS_OK);
    kestrel_sim::failCall("KcsSendCommand", GetParam().nth, KCS_ERR_COMMAND_REFUSED);
    for (size_t call = 0; call < GetParam().results.size(); ++call)
        EXPECT_EQ(shutter(), GetParam().results[call]) << "call " << call + 1;
}

constexpr KcsError kOk = KCS_OK;
constexpr KcsError kRefused = KCS_ERR_COMMAND_REFUSED;

// nth 1 refuses only the first call after the fault is set, nth 3 only the third, and nth 0
// refuses every call.
INSTANTIATE_TEST_SUITE_P(Nth, NthFaultTest,
                         testing::Values(NthCase{1, {kRefused, kOk, kOk}},
                                         NthCase{3, {kOk, kOk, kRefused, kOk}},
                                         NthCase{0, {kRefused, kRefused, kRefused}}));

// A refused call leaves no effect behind: no handle is created, the out pointer stays null, and a
// refused set leaves the property at its earlier value rather than the 0x70 that was sent.
TEST_F(FaultInjectionTest, FailedCallDoesNothingElse) {
    kestrel_sim::failCall("KcsCreateMemoryStream", 1, KCS_ERR_INTERNAL);
    int before = kestrel_sim::liveHandles();
    KcsRef stream = nullptr;
    EXPECT_EQ(KcsCreateMemoryStream(0, &stream), KCS_ERR_INTERNAL);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(kestrel_sim::liveHandles(), before);
    kestrel_sim::failCall("KcsSetPropertyData", 1, KCS_ERR_DEVICE_BUSY);
    int32_t iso = 0x70;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_ISO, 0, 4, &iso), KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_ISO), 0x58);
}

TEST_F(FaultInjectionTest, FaultsByPropertyOrCommand) {
    // failCallWith matches on the property or command id rather than on a call number: other
    // properties and commands still succeed, and clearFaults removes the match again.
    kestrel_sim::failCallWith("KcsGetPropertyData", KCS_PROP_BATTERY_LEVEL,
                              KCS_ERR_PROPERTY_UNAVAILABLE);
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_LIVE_VIEW_AF, KCS_ERR_DEVICE_BUSY);
    int32_t value = 0;
    EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_BATTERY_LEVEL, 0, 4, &value),
              KCS_ERR_PROPERTY_UNAVAILABLE);
    EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_ISO, 0, 4, &value), KCS_OK);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(shutter(), KCS_OK);
    kestrel_sim::clearFaults();
    EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_BATTERY_LEVEL, 0, 4, &value), KCS_OK);
}

TEST_F(FaultInjectionTest, CallLogHasArgumentsInOrderWithHandleIds) {
    // The log is cleared first so that it holds exactly the three calls below.
    kestrel_sim::clearCallLog();
    int32_t saveTo = KCS_SAVE_TO_HOST;
    ASSERT_EQ(KcsSetPropertyData(camera, KCS_PROP_SAVE_TO, 0, 4, &saveTo), KCS_OK);
    KcsRef stream = nullptr;
    KcsCreateFileStream("/nonexistent-directory/KST_0001.JPG", KCS_DISPOSITION_CREATE_ALWAYS,
                        KCS_ACCESS_READ_WRITE, &stream);
    KcsRelease(nullptr);
    std::vector<kestrel_sim::Call> log = kestrel_sim::callLog();
    ASSERT_EQ(log.size(), 3u);
    long long cameraId = kestrel_sim::handleId(camera);
    EXPECT_GT(cameraId, 0);
    EXPECT_EQ(log[0].function, "KcsSetPropertyData");
    // Handles are logged as their handle id and property data as the value it points to, so saveTo
    // appears as 2.
    EXPECT_EQ(log[0].args, (std::vector<long long>{cameraId, KCS_PROP_SAVE_TO, 0, 4, 2}));
    EXPECT_EQ(log[1].function, "KcsCreateFileStream");
    // The path is logged in text rather than in args; only the two enum arguments go into args,
    // and the call is logged whatever its result, which is not checked here.
    EXPECT_EQ(log[1].args, (std::vector<long long>{1, 2}));
    EXPECT_EQ(log[1].text, "/nonexistent-directory/KST_0001.JPG");
    // The null handle is logged as 0, and the call is logged even though it is refused.
    EXPECT_EQ(log[2].args, std::vector<long long>{0});
    EXPECT_EQ(kestrel_sim::callCount("KcsRelease"), 1);
}

TEST_F(FaultInjectionTest, InitializeCanBeRefused) {
    // The SDK is ended first so that KcsInitializeSDK can be called again under a fault.
    ASSERT_EQ(KcsTerminateSDK(), KCS_OK);
    kestrel_sim::failCall("KcsInitializeSDK", 1, KCS_ERR_INTERNAL);
    EXPECT_EQ(KcsInitializeSDK(), KCS_ERR_INTERNAL);
    KcsRef list = nullptr;
    // A refused initialize leaves the SDK uninitialized, and the one-shot fault lets the retry
    // succeed.
    EXPECT_EQ(KcsGetCameraList(&list), KCS_ERR_NOT_INITIALIZED);
    EXPECT_EQ(KcsInitializeSDK(), KCS_OK);
    EXPECT_EQ(kestrel_sim::initializeCount(), 2);
}

} // namespace
