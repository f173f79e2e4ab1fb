// Live view: frames on the PC output, pacing, not-ready answers, the frame's coordinate
// system, focus information and the battery level.
#include "sdk_test_support.h"

#include <chrono>
#include <thread>

using namespace sdk_test;

namespace {

class LiveViewTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
        ASSERT_EQ(KcsCreateLiveViewImageRef(stream, &frame), KCS_OK);
    }
    void TearDown() override {
        KcsRelease(frame);
        KcsRelease(stream);
        CameraTest::TearDown();
    }

    void outputToPc() {
        setProperty(KCS_PROP_LIVE_VIEW_OUTPUT, KCS_OUTPUT_CAMERA_SCREEN | KCS_OUTPUT_PC);
    }
    // Returns the SDK's answer unchecked, so tests can expect "not ready".
    KcsError fetch() { return KcsDownloadLiveViewImage(camera, frame); }
    // Copies the stream's bytes so that a later download cannot change a frame kept for
    // comparison.
    Bytes frameBytes() {
        void* pointer = nullptr;
        uint64_t length = 0;
        EXPECT_EQ(KcsGetPointer(stream, &pointer), KCS_OK);
        EXPECT_EQ(KcsGetLength(stream, &length), KCS_OK);
        auto* bytes = static_cast<unsigned char*>(pointer);
        return Bytes(bytes, bytes + length);
    }
    FocusInfo focusInfo() {
        FocusInfo info{};
        EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_FOCUS_INFO, 0, sizeof info, &info), KCS_OK);
        return info;
    }

    KcsRef stream = nullptr;
    KcsRef frame = nullptr;
};

TEST_F(LiveViewTest, FramesComeOnlyWithThePcOutputOn) {
    // By default the output is the camera screen only, so downloads are refused as not ready until
    // the PC output is added; default frames are 1024 x 576.
    EXPECT_EQ(property(KCS_PROP_LIVE_VIEW_OUTPUT), static_cast<int32_t>(KCS_OUTPUT_CAMERA_SCREEN));
    EXPECT_EQ(fetch(), KCS_ERR_NOT_READY);
    outputToPc();
    ASSERT_EQ(fetch(), KCS_OK);
    std::optional<DecodedImage> image = decodeJpeg(frameBytes());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 576);
}

TEST_F(LiveViewTest, EachFrameReplacesThePreviousAndTheSceneMoves) {
    outputToPc();
    // The new size applies to the next frame, and consecutive frames differ because the scene
    // moves.
    kestrel_sim::setLiveViewSize(640, 360);
    ASSERT_EQ(fetch(), KCS_OK);
    Bytes first = frameBytes();
    ASSERT_EQ(fetch(), KCS_OK);
    Bytes second = frameBytes();
    EXPECT_NE(first, second);
    std::optional<DecodedImage> image = decodeJpeg(second);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
}

TEST_F(LiveViewTest, ForcedNotReadyAnswersComeFirst) {
    outputToPc();
    // Exactly the next three downloads are refused, and the fourth succeeds.
    kestrel_sim::setNotReadyFrames(3);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(fetch(), KCS_ERR_NOT_READY);
    EXPECT_EQ(fetch(), KCS_OK);
}

// At the camera's own pace: "not ready" while live view starts up, then each download gets a
// newer frame than the last, waiting for it when needed, never sooner than the camera makes
// it; a download after a pause gets the newest frame.
TEST_F(LiveViewTest, FramesComeAtTheCamerasPace) {
    using namespace std::chrono;
    // A factor of 1 runs the simulator in real time, so the period of 33.3 ms is one frame at 30
    // per second.
    kestrel_sim::setTimeFactor(1);
    const duration<double, std::milli> period(1000.0 / 30);
    const auto on = steady_clock::now();
    outputToPc();
    EXPECT_EQ(fetch(), KCS_ERR_NOT_READY);
    const auto deadline = on + seconds(10);
    KcsError answer = KCS_ERR_NOT_READY;
    // Polls every 5 ms for up to 10 s until the first frame is ready.
    while (answer == KCS_ERR_NOT_READY && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(5));
        answer = fetch();
    }
    ASSERT_EQ(answer, KCS_OK);
    // The first frame arrives no sooner than 300 ms after the output is turned on.
    EXPECT_GE(steady_clock::now() - on, milliseconds(300));
    // No frame is there before the camera has made it.
    const auto madeBy = [&](long long number) {
        // Frame n is made 300 ms plus n periods after the output is turned on; for example, frame
        // 3 at 300 + 100 = 400 ms.
        return on + milliseconds(300) + duration_cast<nanoseconds>(period * number);
    };
    long long previous = kestrel_sim::liveViewFrameNumber();
    Bytes previousBytes = frameBytes();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(fetch(), KCS_OK);
        const long long number = kestrel_sim::liveViewFrameNumber();
        EXPECT_GT(number, previous);
        // Each downloaded frame has already been made by the time the download returns, and its
        // number is always higher than the last.
        EXPECT_LE(madeBy(number), steady_clock::now());
        EXPECT_NE(frameBytes(), previousBytes);
        previous = number;
        previousBytes = frameBytes();
    }
    // After five periods of pause, the next download skips at least five frame numbers, so it
    // returns the newest frame, not the next in line.
    std::this_thread::sleep_for(duration_cast<nanoseconds>(period * 5));
    ASSERT_EQ(fetch(), KCS_OK);
    EXPECT_GE(kestrel_sim::liveViewFrameNumber(), previous + 5);

    // Turning the PC output off and on again restarts start-up: "not ready", and a frame number of
    // -1 while no frame exists.
    setProperty(KCS_PROP_LIVE_VIEW_OUTPUT, KCS_OUTPUT_CAMERA_SCREEN);
    EXPECT_EQ(fetch(), KCS_ERR_NOT_READY);
    outputToPc();
    EXPECT_EQ(fetch(), KCS_ERR_NOT_READY);
    EXPECT_EQ(kestrel_sim::liveViewFrameNumber(), -1);
}

TEST_F(LiveViewTest, TruncatedFramesAreDeliveredCut) {
    outputToPc();
    // Only the next frame is cut, to 100 bytes, which does not decode; a cut to 0 gives an empty
    // stream with KCS_OK, and frames after that are whole again.
    kestrel_sim::setTruncatedFrames(1, 100);
    ASSERT_EQ(fetch(), KCS_OK);
    EXPECT_EQ(frameBytes().size(), 100u);
    EXPECT_FALSE(decodeJpeg(frameBytes()).has_value());
    kestrel_sim::setTruncatedFrames(1, 0);
    ASSERT_EQ(fetch(), KCS_OK);
    EXPECT_TRUE(frameBytes().empty());
    ASSERT_EQ(fetch(), KCS_OK);
    EXPECT_TRUE(decodeJpeg(frameBytes()).has_value());
}

TEST_F(LiveViewTest, FrameReportsTheCoordinateSystem) {
    outputToPc();
    for (auto [width, height] : {std::pair{6000, 3376}, std::pair{0, 0}}) {
        // The coordinate system is read from the frame handle rather than the camera, and a 0 x 0
        // system is reported as set, not refused.
        kestrel_sim::setCoordinateSystem(width, height);
        ASSERT_EQ(fetch(), KCS_OK);
        uint32_t size = 0;
        ASSERT_EQ(KcsGetPropertySize(frame, KCS_PROP_LIVE_VIEW_COORDINATES, 0, nullptr, &size),
                  KCS_OK);
        EXPECT_EQ(size, sizeof(KcsCoordinateSystem));
        KcsCoordinateSystem system{-1, -1};
        ASSERT_EQ(KcsGetPropertyData(frame, KCS_PROP_LIVE_VIEW_COORDINATES, 0, 8, &system), KCS_OK);
        EXPECT_EQ(system.width, width);
        EXPECT_EQ(system.height, height);
    }
}

const FocusPoint* selectedPoint(const FocusInfo& info) {
    // The loop is bounded by both pointCount and the array size, since pointCount can exceed the
    // array. The result points into info, so it is valid only while that FocusInfo lives.
    for (uint32_t index = 0; index < info.pointCount && index < KCS_MAX_FOCUS_POINTS; ++index) {
        if (info.points[index].valid == 1 && info.points[index].selected == 1)
            return &info.points[index];
    }
    return nullptr;
}

TEST_F(LiveViewTest, SelectedPointFollowsTheSubjectAndFocusesAfterAf) {
    uint32_t size = 0;
    ASSERT_EQ(KcsGetPropertySize(camera, KCS_PROP_FOCUS_INFO, 0, nullptr, &size), KCS_OK);
    EXPECT_EQ(size, 33720u);
    outputToPc();
    ASSERT_EQ(fetch(), KCS_OK);
    FocusInfo before = focusInfo();
    const FocusPoint* point = selectedPoint(before);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->focusState, 0u);
    // AF on and then off: the selected point moves with the subject, is reported in focus, and its
    // rectangle stays within imageRect.
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 0), KCS_OK);
    ASSERT_EQ(fetch(), KCS_OK);
    FocusInfo focused = focusInfo();
    point = selectedPoint(focused);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->focusState, 1u);
    // before is still in scope, and its selected point was checked non-null above.
    EXPECT_NE(point->rect.x, selectedPoint(before)->rect.x);
    EXPECT_GT(point->rect.width, 0);
    EXPECT_LE(point->rect.x + point->rect.width, focused.imageRect.width);
}

TEST_F(LiveViewTest, FocusDriftsAwayAsTheSceneMoves) {
    outputToPc();
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
    int inFocusFrames = 0;
    for (int count = 0; count < 100; ++count) {
        ASSERT_EQ(fetch(), KCS_OK);
        if (selectedPoint(focusInfo())->focusState == 1)
            ++inFocusFrames;
    }
    // After one AF the focus holds for only part of the 100 frames as the scene moves, more than
    // 30 but fewer than 100, and the last frame is out of focus.
    EXPECT_GT(inFocusFrames, 30);
    EXPECT_LT(inFocusFrames, 100);
    EXPECT_EQ(selectedPoint(focusInfo())->focusState, 0u);
}

TEST_F(LiveViewTest, GivenFocusPointsAreReportedWithTheirCountAsGiven) {
    std::vector<FocusPoint> points(KCS_MAX_FOCUS_POINTS + 5);
    for (size_t index = 0; index < points.size(); ++index)
        points[index] = FocusPoint{1, 0, 0, {static_cast<int32_t>(index), 0, 10, 10}, 0};
    // More points are given than the array holds, along with a count of 5000. The count is
    // reported as given, and the array keeps the first KCS_MAX_FOCUS_POINTS points, each with
    // rect.x equal to its index.
    kestrel_sim::setFocusPoints(points, 5000);
    FocusInfo info = focusInfo();
    EXPECT_EQ(info.pointCount, 5000u);
    EXPECT_EQ(info.points[KCS_MAX_FOCUS_POINTS - 1].rect.x, KCS_MAX_FOCUS_POINTS - 1);
}

TEST_F(LiveViewTest, PropertyReadsNeverWriteBeyondTheGivenSize) {
    kestrel_sim::setPropertySize(KCS_PROP_ISO, 16);
    uint32_t size = 0;
    ASSERT_EQ(KcsGetPropertySize(camera, KCS_PROP_ISO, 0, nullptr, &size), KCS_OK);
    EXPECT_EQ(size, 16u);
    unsigned char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Although the size is reported as 16, only the 4-byte value is written: byte 0 holds it and
    // byte 4 keeps the fill.
    ASSERT_EQ(KcsGetPropertyData(camera, KCS_PROP_ISO, 0, 16, buffer), KCS_OK);
    EXPECT_EQ(buffer[0], 0x58);
    EXPECT_EQ(buffer[4], 0xEE);
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // The 33720-byte focus information is read into a 16-byte buffer, so any write past the given
    // size would overrun it.
    ASSERT_EQ(KcsGetPropertyData(camera, KCS_PROP_FOCUS_INFO, 0, 16, buffer), KCS_OK);
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // A 2-byte read leaves byte 2 untouched.
    ASSERT_EQ(KcsGetPropertyData(camera, KCS_PROP_ISO, 0, 2, buffer), KCS_OK);
    EXPECT_EQ(buffer[2], 0xEE);
}

TEST_F(LiveViewTest, BatteryLevelAndMainsPower) {
    EXPECT_EQ(property(KCS_PROP_BATTERY_LEVEL), 75);
    kestrel_sim::setBatteryLevel(KCS_BATTERY_AC_POWER);
    // On mains power the level reads as -1, and the property cannot be set: the write answers "not
    // supported".
    EXPECT_EQ(property(KCS_PROP_BATTERY_LEVEL), -1);
    int32_t level = 50;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_BATTERY_LEVEL, 0, 4, &level),
              KCS_ERR_NOT_SUPPORTED);
}

} // namespace
