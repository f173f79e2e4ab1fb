// Heron lens and live-view zoom: focus drive steps, the AF point placed and read back from the
// frame header, the zoom and the region the header gives, and the camera's refusals.
#include "heron/live_view_header.h"
#include "heron_fixture.h"
#include "state/lens_view.h"

#include <cstdlib>

namespace {

// Fetches one frame and frees its block at once; the lens view read from the frame header stays in
// liveViewLens for the checks.
void fetchFrame(HeronCamera& camera) {
    camera.getLiveViewImage();
    ASSERT_NE(liveViewBlock, nullptr);
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
}

bool sameRect(const SpaceRect& rect, int32_t x, int32_t y, int32_t width, int32_t height) {
    return rect.x == x && rect.y == y && rect.width == width && rect.height == height;
}

} // namespace

TEST_F(HeronTest, FocusDriveStepsMoveTheLens) {
    struct Case {
        uint32_t step;
        int from;
        int to;
    };
    const uint32_t far = HMD_FOCUS_TOWARD_INFINITY;
    // Small, medium and large steps move 2, 10 and 50 toward zero, or away from it with the
    // infinity flag; the last two cases clamp, 20 - 50 to 0 and 990 + 50 to 1000.
    const Case cases[] = {
        {HMD_FOCUS_STEP_SMALL, 500, 498},        {HMD_FOCUS_STEP_MEDIUM, 500, 490},
        {HMD_FOCUS_STEP_LARGE, 500, 450},        {HMD_FOCUS_STEP_SMALL | far, 500, 502},
        {HMD_FOCUS_STEP_MEDIUM | far, 500, 510}, {HMD_FOCUS_STEP_LARGE | far, 500, 550},
        {HMD_FOCUS_STEP_LARGE, 20, 0},           {HMD_FOCUS_STEP_LARGE | far, 990, 1000},
    };
    auto camera = openCamera();
    // Focus drive is refused with HMD_ERR_BUSY while live view is off.
    camera->liveViewOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        sim().setLensPosition(c.from);
        EXPECT_EQ(camera->driveFocus(c.step), HMD_OK);
        EXPECT_EQ(sim().lensPosition(), c.to);
    }
}

TEST_F(HeronTest, FocusDriveRefusalsMoveNothing) {
    auto camera = openCamera();
    sim().setLensPosition(600);
    EXPECT_EQ(camera->driveFocus(HMD_FOCUS_STEP_LARGE), HMD_ERR_BUSY);
    camera->liveViewOn();
    EXPECT_EQ(camera->driveFocus(7), HMD_ERR_INVALID_PARAMETER);
    sim().failCompletion(HMD_CMD_CAP_SET, kCapability_FocusDrive, HMD_ERR_TRANSFER, 1);
    EXPECT_EQ(camera->driveFocus(HMD_FOCUS_STEP_LARGE), HMD_ERR_TRANSFER);
    // None of the three refusals above moved the lens from 600.
    EXPECT_EQ(sim().lensPosition(), 600);
    // The first camera is closed before the capability is removed, so the next one opens on a list
    // without focus drive.
    camera.reset();
    sim().removeCapability(HMD_OBJECT_SOURCE, kCapability_FocusDrive);
    auto withoutDrive = openCamera();
    EXPECT_EQ(withoutDrive->driveFocus(HMD_FOCUS_STEP_LARGE), HMD_ERR_NOT_SUPPORTED);
}

// The placed point reads back from the next frame's header as the centre of the AF area, the
// area kept inside the AF space.
TEST_F(HeronTest, AfPointReadsBackFromTheHeader) {
    struct Case {
        uint32_t x;
        uint32_t y;
        SpaceRect area;
    };
    // The AF area is 600 by 400 centred on the point: (1500, 1000) gives (1200, 800); (10, 3990)
    // would start at (-290, 3790) and run past 4000, so it is pushed to (0, 3600).
    const Case cases[] = {{1500, 1000, {1200, 800, 600, 400}}, {10, 3990, {0, 3600, 600, 400}}};
    auto camera = openCamera();
    camera->liveViewOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_EQ(camera->placeAfPoint(c.x, c.y), HMD_OK);
        fetchFrame(*camera);
        EXPECT_EQ(liveViewLens.spaceWidth, 6000);
        EXPECT_EQ(liveViewLens.spaceHeight, 4000);
        EXPECT_TRUE(sameRect(liveViewLens.afPoint, c.area.x, c.area.y, c.area.width, c.area.height))
            << liveViewLens.afPoint.x << "," << liveViewLens.afPoint.y;
    }
    // x equals the 6000 space width, one past the last valid column.
    EXPECT_EQ(camera->placeAfPoint(6000, 10), HMD_ERR_INVALID_PARAMETER);
}

TEST_F(HeronTest, ZoomShowsTheRegionAroundItsCentre) {
    struct Case {
        uint32_t factor;
        uint32_t x;
        uint32_t y;
        SpaceRect shown;
    };
    // The shown region is the 6000 by 4000 space divided by the factor: 5x at (3000, 2000) gives
    // 1200 by 800 from (2400, 1600); 10x at (5900, 100) gives 600 by 400, moved from (5600, -100)
    // to (5400, 0) to stay inside.
    const Case cases[] = {
        {HMD_ZOOM_5X, 3000, 2000, {2400, 1600, 1200, 800}},
        {HMD_ZOOM_10X, 5900, 100, {5400, 0, 600, 400}},
        {HMD_ZOOM_1X, 0, 0, {0, 0, 6000, 4000}},
    };
    auto camera = openCamera();
    EXPECT_TRUE(camera->liveViewZoomListed());
    // Zoom is listed before live view starts but refused as busy until it does.
    EXPECT_EQ(camera->zoomLiveView(HMD_ZOOM_5X, 3000, 2000), HMD_ERR_BUSY);
    camera->liveViewOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ASSERT_EQ(camera->zoomLiveView(c.factor, c.x, c.y), HMD_OK);
        fetchFrame(*camera);
        EXPECT_TRUE(
            sameRect(liveViewLens.shown, c.shown.x, c.shown.y, c.shown.width, c.shown.height));
        // The frame size stays 768 by 512 whatever the zoom.
        EXPECT_EQ(liveViewLens.frameWidth, 768);
        EXPECT_EQ(liveViewLens.frameHeight, 512);
    }
    EXPECT_EQ(camera->zoomLiveView(3, 3000, 2000), HMD_ERR_INVALID_PARAMETER);
    camera.reset();
    sim().removeCapability(HMD_OBJECT_SOURCE, kCapability_LiveViewZoom);
    auto withoutZoom = openCamera();
    EXPECT_FALSE(withoutZoom->liveViewZoomListed());
    EXPECT_EQ(withoutZoom->zoomLiveView(HMD_ZOOM_5X, 3000, 2000), HMD_ERR_NOT_SUPPORTED);
}

// A header shorter than its size gives no lens view; frames without a header give none.
TEST_F(HeronTest, FramesWithoutAHeaderGiveNoLensView) {
    // A zeroed 40-byte buffer is shorter than the header size, so readLensView gives an all-zero
    // view.
    const unsigned char shortHeader[40] = {};
    const LensView none = readLensView(shortHeader, sizeof shortHeader);
    EXPECT_EQ(none.spaceWidth, 0);
    EXPECT_EQ(none.afPoint.width, 0);
    // Camera type 12 delivers frames with no lens header.
    sim().setCameraType(12);
    auto camera = openCamera();
    camera->liveViewOn();
    // Set to a non-zero value first, so the check below shows the fetch clears the view rather
    // than leaving it alone.
    liveViewLens.spaceWidth = 1;
    fetchFrame(*camera);
    EXPECT_EQ(liveViewLens.spaceWidth, 0);
    EXPECT_EQ(liveViewLens.shown.width, 0);
}
