// Live view: frames only while it is on, the frame header of camera type 69, contrast AF, and
// the camera's pace at real timing.
#include "module_test.h"

#include <algorithm>
#include <cstring>

using namespace heron_test;

namespace {

// Every test starts with the module open and its first source open; the ASSERT in SetUp ends the
// test before its body when no source opens.
class LiveViewTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        source = openSource();
        ASSERT_NE(source, nullptr);
    }

    // One frame as a program fetches it: the get's size, then the get array's bytes.
    int32_t fetch(std::vector<unsigned char>& frame) {
        // The first get leaves data empty and only fills in count and elementSize; a refusal here,
        // such as HMD_ERR_BUSY while live view is off, is returned as it is and no get array
        // follows.
        CapArray array{};
        int32_t result = run(source, HMD_CMD_CAP_GET, kCapability_LiveViewFrame,
                             HMD_DATA_CAP_ARRAY_PTR, address(&array));
        if (result != HMD_OK)
            return result;
        // The buffer is zero-filled, so any bytes the get array does not write read as 0.
        frame.assign(size_t{array.count} * array.elementSize, 0);
        array.data = address(frame.data());
        return run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                   address(&array));
    }
    std::vector<unsigned char> fetch() {
        std::vector<unsigned char> frame;
        EXPECT_EQ(fetch(frame), HMD_OK);
        return frame;
    }
    void liveView(uint32_t on) { ASSERT_EQ(setUnsigned(source, kCapability_LiveView, on), HMD_OK); }

    DeviceObject* source = nullptr;
};

uint16_t big16(const std::vector<unsigned char>& frame, size_t offset) {
    // The header is big-endian: the first byte is the high one.
    return static_cast<uint16_t>(frame[offset] << 8 | frame[offset + 1]);
}

// The frame number the camera writes into each frame's JPEG; -1 when there is none.
long long frameNumber(const std::vector<unsigned char>& frame) {
    // The number is the run of decimal digits right after this marker; "...FRAME 42" followed by
    // any non-digit gives 42.
    const std::string marker = "HERON LIVE VIEW FRAME ";
    auto found = std::search(frame.begin(), frame.end(), marker.begin(), marker.end());
    if (found == frame.end())
        return -1;
    long long number = 0;
    // Reading stops at the first byte that is not a digit, or at the end of the frame.
    for (auto digit = found + static_cast<long>(marker.size());
         digit != frame.end() && *digit >= '0' && *digit <= '9'; ++digit)
        number = number * 10 + (*digit - '0');
    return number;
}

std::vector<unsigned char> jpegPart(const std::vector<unsigned char>& frame, size_t header) {
    return std::vector<unsigned char>(frame.begin() + static_cast<long>(header), frame.end());
}

TEST_F(LiveViewTest, FramesComeOnlyWhileLiveViewIsOn) {
    std::vector<unsigned char> frame;
    EXPECT_EQ(fetch(frame), HMD_ERR_BUSY);
    liveView(1);
    EXPECT_EQ(control().capabilityValue(kCapability_LiveView), 1);
    EXPECT_EQ(fetch(frame), HMD_OK);
    liveView(0);
    EXPECT_EQ(fetch(frame), HMD_ERR_BUSY);
    // A get array that has no get before it, asking for 0 elements of 1 byte, is also refused
    // while live view is off.
    CapArray array{};
    array.elementSize = 1;
    EXPECT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                  address(&array)),
              HMD_ERR_BUSY);
}

TEST_F(LiveViewTest, CameraType69SendsTheHeaderThenTheJpeg) {
    liveView(1);
    std::vector<unsigned char> frame = fetch();
    ASSERT_GT(frame.size(), HMD_LIVE_VIEW_HEADER_SIZE);
    // Offsets 8 and 10 hold the frame size, 768 x 512, which matches the size of the JPEG that
    // follows the header; offset 48 is the focus byte, where 0 means not in focus.
    EXPECT_EQ(big16(frame, 8), 768);
    EXPECT_EQ(big16(frame, 10), 512);
    EXPECT_EQ(big16(frame, 12), 6000);
    EXPECT_EQ(big16(frame, 14), 4000);
    EXPECT_EQ(big16(frame, 24), 600);
    EXPECT_EQ(big16(frame, 26), 400);
    EXPECT_EQ(frame[48], 0);
    EXPECT_EQ(jpegSize(jpegPart(frame, HMD_LIVE_VIEW_HEADER_SIZE)), std::make_pair(768, 512));

    ASSERT_EQ(setUnsigned(source, kCapability_AfArea, 1), HMD_OK);
    frame = fetch();
    EXPECT_EQ(big16(frame, 24), 4800);
    // The control overrides header values; the five arguments show up at offsets 12, 14, 24 and 26
    // and in the focus byte at 48, as checked below.
    control().setLiveViewHeader(640, 0, 60, 7, 2);
    frame = fetch();
    EXPECT_EQ(big16(frame, 12), 640);
    EXPECT_EQ(big16(frame, 14), 0);
    EXPECT_EQ(big16(frame, 24), 60);
    EXPECT_EQ(big16(frame, 26), 7);
    EXPECT_EQ(frame[48], 2);
}

TEST_F(LiveViewTest, OtherCameraTypesSendTheBareJpeg) {
    // Any type other than 69 has no header, so the whole frame is given to jpegSize.
    control().setCameraType(70);
    control().setLiveViewSize(320, 240);
    liveView(1);
    EXPECT_EQ(jpegSize(fetch()), std::make_pair(320, 240));
}

TEST_F(LiveViewTest, ContrastAfNeedsLiveViewAndHoldsFocusForAWhile) {
    EXPECT_EQ(setUnsigned(source, kCapability_ContrastAf, 0), HMD_ERR_BUSY);
    liveView(1);
    EXPECT_EQ(fetch()[48], 0);
    ASSERT_EQ(setUnsigned(source, kCapability_ContrastAf, 0), HMD_OK);
    // Once contrast AF has succeeded, the focus byte reads 2 for 60 of the next 70 frames and 0
    // for the rest.
    int inFocus = 0;
    for (int frame = 0; frame < 70; ++frame)
        inFocus += fetch()[48] == 2 ? 1 : 0;
    EXPECT_EQ(inFocus, 60);
}

TEST_F(LiveViewTest, TruncatedFramesAndAGetArrayThatCopiesNoMoreThanAsked) {
    liveView(1);
    // The next frame is cut to 100 bytes; the get after it reports a full-size frame again, above
    // 1000 bytes.
    control().setTruncatedFrames(1, 100);
    EXPECT_EQ(fetch().size(), 100u);
    CapArray array{};
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                  address(&array)),
              HMD_OK);
    ASSERT_GT(array.count, 1000u);
    // The 16 bytes of 0xEE after the 1000 requested bytes act as a guard: the get array must leave
    // them untouched and keep the count at 1000.
    std::vector<unsigned char> buffer(1000 + 16, 0xEE);
    array.count = 1000;
    array.data = address(buffer.data());
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                  address(&array)),
              HMD_OK);
    EXPECT_EQ(array.count, 1000u);
    EXPECT_EQ(std::count(buffer.begin() + 1000, buffer.end(), 0xEE), 16);
}

TEST_F(LiveViewTest, WithoutPacingEveryGetTakesTheNextFrame) {
    liveView(1);
    // With no pacing, each fetch takes the next frame, so the numbers run 0, 1, 2, 3, 4.
    for (long long expected = 0; expected < 5; ++expected)
        EXPECT_EQ(frameNumber(fetch()), expected);
}

TEST_F(LiveViewTest, AtRealTimingAStartUpThenEachFrameOnceAndNeverTwice) {
    liveView(1);
    // Thirty frames are fetched first so that the frame counter is well past 0 before live view is
    // restarted at real timing.
    for (int frame = 0; frame < 30; ++frame)
        fetch();
    liveView(0);
    // Real timing is switched on between off and on, so the restart goes through a start-up during
    // which gets return HMD_ERR_BUSY.
    control().setTimeFactor(1);
    liveView(1);
    std::vector<unsigned char> frame;
    int startUpFailures = 0;
    while (fetch(frame) == HMD_ERR_BUSY)
        ++startUpFailures;
    EXPECT_GE(startUpFailures, 1);
    std::vector<long long> numbers{frameNumber(frame)};
    while (numbers.size() < 45) {
        ASSERT_EQ(fetch(frame), HMD_OK);
        numbers.push_back(frameNumber(frame));
    }
    // Strictly rising numbers show that no frame is delivered twice, even when fetches come faster
    // than the camera's pace.
    for (size_t index = 1; index < numbers.size(); ++index)
        EXPECT_GT(numbers[index], numbers[index - 1]) << "frame " << index;
}

} // namespace
