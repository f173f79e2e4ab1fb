// Heron live view: switching it, fetching frames with the AF area and focus from the header.
#include "heron_fixture.h"

#include <cstdlib>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Checks for the JPEG start-of-image marker, FF D8.
bool isJpegStart(const unsigned char* bytes) {
    return bytes != nullptr && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Frees the block holding the last fetched frame and clears the pointer, so the next fetch starts
// from none.
void freeFrame() {
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
}

} // namespace

TEST_F(HeronTest, LiveViewSwitchesOnAndOff) {
    auto camera = openCamera();
    camera->liveViewOn();
    EXPECT_EQ(sim().capabilityValue(kCapability_LiveView), 1);
    camera->liveViewOff();
    EXPECT_EQ(sim().capabilityValue(kCapability_LiveView), 0);
    EXPECT_THAT(output.debugWrites(), ElementsAre("LiveViewOn!\n", "LiveViewOff!\n"));
}

TEST_F(HeronTest, LiveViewSwitchThatCannotBeUsed) {
    auto camera = openCamera();
    // The live view switch becomes get-only and a new capability is announced; batteryLevel then
    // runs once and its output is dropped, leaving only the two switch attempts to check.
    sim().setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_LiveView, HMD_CAP_TYPE_UNSIGNED,
                             HMD_OP_GET);
    sim().addCapabilityAndAnnounce(HMD_OBJECT_SOURCE, 0x9999);
    camera->batteryLevel();
    output.clear();
    camera->liveViewOn();
    camera->liveViewOff();
    EXPECT_THAT(output.debugWrites(),
                ElementsAre("error in liveviewon\n", "error in liveviewOff\n"));
}

TEST_F(HeronTest, FrameWithHeaderGivesTheJpegAndTheAfArea) {
    sim().setLiveViewSize(640, 360);
    // Frame 640 by 360, header space 6000 by 3376, AF area 600 by 338, focus value 2.
    sim().setLiveViewHeader(6000, 3376, 600, 338, 2);
    auto camera = openCamera();
    camera->liveViewOn();
    camera->getLiveViewImage();
    ASSERT_NE(liveViewBlock, nullptr);
    // The JPEG starts after a 384-byte header at the front of the block.
    EXPECT_EQ(camera->liveViewFrame, static_cast<unsigned char*>(liveViewBlock) + 384);
    EXPECT_TRUE(isJpegStart(camera->liveViewFrame));
    // The AF area scaled from header space to the frame: 600 * 640 / 6000 = 64, and 338 * 360 /
    // 3376 = 36.04, cut to 36.
    EXPECT_EQ(afFrameWidth, 64);
    EXPECT_EQ(afFrameHeight, 36);
    // Header focus value 2 shows as in focus.
    EXPECT_EQ(afInFocus, 1);
    freeFrame();
}

TEST_F(HeronTest, FramesThatGiveNoAfArea) {
    struct Case {
        const char* name;
        uint32_t cameraType;
        uint16_t coordWidth;
        uint16_t coordHeight;
    };
    // Camera type 12, or type 69 with a zero space side, gives no AF area, yet the frame is still
    // found and still starts as a JPEG.
    for (const Case c :
         {Case{"other camera type", 12, 6000, 3376}, Case{"zero space width", 69, 0, 3376},
          Case{"zero space height", 69, 6000, 0}}) {
        SCOPED_TRACE(c.name);
        // Reset each round, since the camera type and header persist in the simulator between
        // cases.
        sim().reset();
        sim().setCameraType(c.cameraType);
        sim().setLiveViewHeader(c.coordWidth, c.coordHeight, 600, 338, 2);
        auto camera = openCamera();
        camera->liveViewOn();
        camera->getLiveViewImage();
        ASSERT_NE(camera->liveViewFrame, nullptr);
        EXPECT_TRUE(isJpegStart(camera->liveViewFrame));
        EXPECT_EQ(afFrameWidth, 0);
        EXPECT_EQ(afFrameHeight, 0);
        freeFrame();
    }
}

// The window frees the previous frame before each fetch; a fetch that brings no frame must
// leave nothing that points into it.
TEST_F(HeronTest, FetchThatBringsNoFrameLeavesNoFrame) {
    auto camera = openCamera();
    camera->liveViewOn();
    camera->getLiveViewImage();
    ASSERT_NE(camera->liveViewFrame, nullptr);
    freeFrame();
    // One refused frame read: the fetch must leave frame, length and block empty and say so.
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_LiveViewFrame, false, HMD_ERR_BUSY, 1);
    camera->getLiveViewImage();
    EXPECT_EQ(camera->liveViewFrame, nullptr);
    EXPECT_EQ(camera->liveViewFrameLength, 0u);
    EXPECT_EQ(liveViewBlock, nullptr);
    EXPECT_THAT(output.debugWrites(), Contains("can't download live view data\n"));
    // One truncated frame is also no frame; the fetch after it brings a whole one.
    sim().setTruncatedFrames(1, 100);
    camera->getLiveViewImage();
    EXPECT_EQ(camera->liveViewFrame, nullptr);
    EXPECT_EQ(liveViewBlock, nullptr);
    camera->getLiveViewImage();
    EXPECT_NE(camera->liveViewFrame, nullptr);
    freeFrame();
}

// A run of failed fetches is said when it starts and counted when frames come again or live
// view goes off.
TEST_F(HeronTest, FailedFetchesAreSaidOncePerRunWithTheirCount) {
    auto camera = openCamera();
    camera->liveViewOn();
    // Drops "LiveViewOn!" so only the failure messages and the final switch-off are compared.
    output.clear();
    // Three refusals in four fetches: the fourth brings a frame and the count 3 is printed then.
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_LiveViewFrame, false, HMD_ERR_BUSY, 3);
    for (int fetch = 0; fetch < 4; ++fetch)
        camera->getLiveViewImage();
    ASSERT_NE(camera->liveViewFrame, nullptr);
    freeFrame();
    camera->getLiveViewImage();
    freeFrame();
    // A second run of two ends with live view going off, so its count comes before "LiveViewOff!".
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_LiveViewFrame, false, HMD_ERR_BUSY, 2);
    camera->getLiveViewImage();
    camera->getLiveViewImage();
    camera->liveViewOff();
    EXPECT_THAT(output.debugWrites(),
                ElementsAre("can't download live view data\n",
                            "live view downloads failed in a row: 3\n",
                            "can't download live view data\n",
                            "live view downloads failed in a row: 2\n", "LiveViewOff!\n"));
}

TEST_F(HeronTest, ContrastAfOnlyWhileLiveViewRuns) {
    auto camera = openCamera();
    // Before live view runs, autofocus sends no command and writes nothing.
    camera->autoFocus();
    EXPECT_TRUE(commandsOf(HMD_CMD_CAP_SET).empty());
    EXPECT_TRUE(output.debugWrites().empty());
    // Both the window's liveViewRunning flag and the camera's live view are set before contrast AF
    // is sent.
    liveViewRunning = 1;
    camera->liveViewOn();
    camera->autoFocus();
    ASSERT_FALSE(commandsOf(HMD_CMD_CAP_SET).empty());
    EXPECT_EQ(commandsOf(HMD_CMD_CAP_SET).back().param,
              static_cast<uint32_t>(kCapability_ContrastAf));
    // A refused contrast AF command is reported in the debug output.
    sim().failCommand(HMD_CMD_CAP_SET, kCapability_ContrastAf, false, HMD_ERR_BUSY, 1);
    camera->autoFocus();
    EXPECT_EQ(output.debugWrites().back(), "contrast AF command failed\n");
}
