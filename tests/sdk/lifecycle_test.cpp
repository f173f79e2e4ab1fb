// SDK start and end, handles and their reference counts, cameras and sessions.
#include "sdk_test_support.h"

#include <QCoreApplication>

using namespace sdk_test;

namespace {

// Built on SdkTest rather than CameraTest, so each test opens its cameras itself.
class LifecycleTest : public SdkTest {};

TEST_F(LifecycleTest, CallsBeforeStartOrAfterEndAreRefused) {
    KcsRef camera = openCamera();
    ASSERT_EQ(KcsTerminateSDK(), KCS_OK);
    KcsRef list = nullptr;
    uint32_t count = 0;
    KcsRef stream = nullptr;
    // The lambdas capture by reference; even the null list and the stale camera answer "not
    // initialized", so initialization is checked before the handle.
    const std::vector<std::pair<const char*, std::function<KcsError()>>> calls = {
        {"KcsGetCameraList", [&] { return KcsGetCameraList(&list); }},
        {"KcsGetChildCount", [&] { return KcsGetChildCount(list, &count); }},
        {"KcsOpenSession", [&] { return KcsOpenSession(camera); }},
        {"KcsSendCommand", [&] { return KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0); }},
        {"KcsCreateMemoryStream", [&] { return KcsCreateMemoryStream(0, &stream); }},
        {"KcsRelease", [&] { return KcsRelease(camera); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(call(), KCS_ERR_NOT_INITIALIZED) << name;
    EXPECT_EQ(KcsTerminateSDK(), KCS_ERR_NOT_INITIALIZED);
    // Both terminate calls above are counted, including the refused one.
    EXPECT_EQ(kestrel_sim::terminateCount(), 2);
    ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
    // Handles do not survive a restart: the old camera is an invalid handle rather than one
    // without a session.
    EXPECT_EQ(KcsOpenSession(camera), KCS_ERR_INVALID_HANDLE);
}

TEST_F(LifecycleTest, TerminateFreesEveryHandle) {
    KcsRef camera = openCamera();
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(1024, &stream), KCS_OK);
    KcsRef frame = nullptr;
    ASSERT_EQ(KcsCreateLiveViewImageRef(stream, &frame), KCS_OK);
    // Three handles are live: the camera, the stream and the live-view image handle; terminate
    // frees all of them at once.
    EXPECT_EQ(kestrel_sim::liveHandles(), 3);
    ASSERT_EQ(KcsTerminateSDK(), KCS_OK);
    EXPECT_EQ(kestrel_sim::liveHandles(), 0);
    ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
    for (KcsRef stale : {camera, stream, frame})
        EXPECT_EQ(KcsRelease(stale), KCS_ERR_INVALID_HANDLE);
}

// Handles are checked by kind and liveness. A pointer to a local, null, a stream used where a
// camera or list is needed, and a released stream are all invalid handles.
TEST_F(LifecycleTest, ForeignReleasedAndMismatchedHandlesAreRejected) {
    int local = 0;
    auto* foreign = reinterpret_cast<KcsRef>(&local);
    EXPECT_EQ(KcsRelease(foreign), KCS_ERR_INVALID_HANDLE);
    EXPECT_EQ(KcsRelease(nullptr), KCS_ERR_INVALID_HANDLE);
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    EXPECT_EQ(KcsOpenSession(stream), KCS_ERR_INVALID_HANDLE);
    uint32_t count = 0;
    EXPECT_EQ(KcsGetChildCount(stream, &count), KCS_ERR_INVALID_HANDLE);
    EXPECT_EQ(KcsRelease(stream), KCS_OK);
    EXPECT_EQ(KcsRelease(stream), KCS_ERR_INVALID_HANDLE);
    uint64_t length = 0;
    EXPECT_EQ(KcsGetLength(stream, &length), KCS_ERR_INVALID_HANDLE);
}

TEST_F(LifecycleTest, CameraHandlesAreCountedReferences) {
    KcsRef list = nullptr;
    ASSERT_EQ(KcsGetCameraList(&list), KCS_OK);
    KcsRef first = nullptr;
    KcsRef again = nullptr;
    ASSERT_EQ(KcsGetChildAtIndex(list, 0, &first), KCS_OK);
    ASSERT_EQ(KcsGetChildAtIndex(list, 0, &again), KCS_OK);
    // The same index gives the same handle, and each fetch adds a reference: after releasing the
    // list and first, again still opens a session, and only its release brings liveHandles to 0.
    EXPECT_EQ(first, again);
    EXPECT_EQ(KcsRelease(list), KCS_OK);
    EXPECT_EQ(KcsRelease(first), KCS_OK);
    EXPECT_EQ(KcsOpenSession(again), KCS_OK);
    EXPECT_EQ(KcsRelease(again), KCS_OK);
    EXPECT_EQ(kestrel_sim::liveHandles(), 0);
    EXPECT_EQ(KcsRelease(again), KCS_ERR_INVALID_HANDLE);
}

// connected is the number of simulated cameras; models holds the descriptions expected in list
// order.
struct CameraCountCase {
    int connected;
    std::vector<std::string> models;
};

class CameraCountTest : public SdkTest, public testing::WithParamInterface<CameraCountCase> {};

TEST_P(CameraCountTest, ListsTheConnectedCamerasWithTheirModels) {
    kestrel_sim::setConnectedCameras(GetParam().connected);
    KcsRef list = nullptr;
    ASSERT_EQ(KcsGetCameraList(&list), KCS_OK);
    // count starts at 99 so that a call that never writes it fails the size check, even in the
    // zero-camera case.
    uint32_t count = 99;
    ASSERT_EQ(KcsGetChildCount(list, &count), KCS_OK);
    ASSERT_EQ(count, GetParam().models.size());
    for (int index = 0; index < static_cast<int>(count); ++index) {
        KcsRef camera = nullptr;
        ASSERT_EQ(KcsGetChildAtIndex(list, index, &camera), KCS_OK);
        DeviceInfo info{};
        ASSERT_EQ(KcsGetDeviceInfo(camera, &info), KCS_OK);
        EXPECT_EQ(info.description, GetParam().models[index]);
        // Each child is released so that liveHandles is 0 once the list goes too.
        KcsRelease(camera);
    }
    KcsRef outside = nullptr;
    // Valid indexes are 0 to count - 1, so count itself and -1 are refused; with no cameras, index
    // 0 is refused.
    EXPECT_EQ(KcsGetChildAtIndex(list, static_cast<int32_t>(count), &outside),
              KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(KcsGetChildAtIndex(list, -1, &outside), KCS_ERR_INVALID_PARAMETER);
    KcsRelease(list);
    EXPECT_EQ(kestrel_sim::liveHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Connected, CameraCountTest,
    testing::Values(CameraCountCase{0, {}}, CameraCountCase{1, {"Kestrel KX-7"}},
                    CameraCountCase{2, {"Kestrel KX-7", "Kestrel KX-5 Mark II"}}));

TEST_F(LifecycleTest, ModelNameIsCutToTheRecord) {
    kestrel_sim::setModelName(std::string(300, 'M'));
    KcsRef camera = openCamera();
    DeviceInfo info{};
    ASSERT_EQ(KcsGetDeviceInfo(camera, &info), KCS_OK);
    // The description is read up to its first null, so a 300-character name comes back as exactly
    // 255 characters.
    EXPECT_EQ(std::string(info.description), std::string(255, 'M'));
}

TEST_F(LifecycleTest, PropertiesAndCommandsNeedASession) {
    KcsRef list = nullptr;
    KcsRef camera = nullptr;
    ASSERT_EQ(KcsGetCameraList(&list), KCS_OK);
    ASSERT_EQ(KcsGetChildAtIndex(list, 0, &camera), KCS_OK);
    int32_t value = 0;
    PropertyDesc desc{};
    uint32_t size = 0;
    // The camera comes from the list with no session opened. Property reads and writes, size and
    // description queries, and commands all answer "no session" until KcsOpenSession succeeds.
    EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_ISO, 0, 4, &value), KCS_ERR_NO_SESSION);
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_SAVE_TO, 0, 4, &value), KCS_ERR_NO_SESSION);
    EXPECT_EQ(KcsGetPropertySize(camera, KCS_PROP_ISO, 0, nullptr, &size), KCS_ERR_NO_SESSION);
    EXPECT_EQ(KcsGetPropertyDesc(camera, KCS_PROP_ISO, &desc), KCS_ERR_NO_SESSION);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_OFF), KCS_ERR_NO_SESSION);
    ASSERT_EQ(KcsOpenSession(camera), KCS_OK);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_HALFWAY_NO_AF), KCS_OK);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, KCS_SHUTTER_OFF), KCS_OK);
    Capacity capacity{0x7FFFFFFF, 0x1000, 1};
    EXPECT_EQ(KcsSetCapacity(camera, capacity), KCS_OK);
}

// A delivery on its way when the SDK ends must not reach a handler registered afterwards.
TEST_F(LifecycleTest, TerminateCancelsPendingDeliveries) {
    // The check runs once with no delay and once with scaled delays; the pending delivery must be
    // dropped in both cases.
    for (double factor : {0.0, 0.01}) {
        kestrel_sim::setTimeFactor(factor);
        EventCollector collector;
        collector.releaseOnDelivery = true;
        KcsRef camera = openCamera();
        ASSERT_EQ(KcsSetObjectEventHandler(camera, KCS_EVENT_ALL_OBJECT, &EventCollector::handle,
                                           &collector),
                  KCS_OK);
        sendShotsToPc(camera);
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
        // The SDK ends while the first shot's delivery may still be pending; the same collector is
        // registered again after the restart, so a leaked delivery would land in it.
        ASSERT_EQ(KcsTerminateSDK(), KCS_OK);
        ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
        camera = openCamera();
        ASSERT_EQ(KcsSetObjectEventHandler(camera, KCS_EVENT_ALL_OBJECT, &EventCollector::handle,
                                           &collector),
                  KCS_OK);
        sendShotsToPc(camera);
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
        // The second shot is due after the first, so its arrival means the first was dropped.
        ASSERT_TRUE(waitUntil([&] { return !collector.deliveries.empty(); }));
        // Queued Qt events are drained so that a late first delivery would be counted before the
        // size is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(collector.deliveries.size(), 1u) << "factor " << factor;
        // The numbering carries across the restart, and the one file delivered is the second
        // shot's.
        EXPECT_EQ(collector.deliveries[0].fileName, "KST_0002.JPG");
        kestrel_sim::reset();
        // The result is ignored; only the following initialize has to succeed for the next round.
        KcsTerminateSDK();
        ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
    }
}

} // namespace
