// Kestrel lens and live-view zoom: focus drive steps, the AF point placed and read back with the
// frames, the zoom and its region, and the camera's refusals.
#include "kestrel_fixture.h"
#include "state/lens_view.h"

namespace {

// Fetches one frame and releases it; the lens view stays.
void fetchFrame(KestrelCamera& camera) {
    // getLiveViewImage leaves the stream reference in the global liveViewStreamRef and the lens
    // values in liveViewLens. The helper releases the stream and nulls the global so the next
    // fetch starts without a held reference, while liveViewLens stays for the checks. A failed
    // ASSERT returns from this helper only, not from the test.
    camera.getLiveViewImage();
    ASSERT_NE(liveViewStreamRef, nullptr);
    KcsRelease(liveViewStreamRef);
    liveViewStreamRef = nullptr;
}

// A field-by-field comparison, so the zoom cases can print the actual rectangle in their own
// failure message.
bool sameRect(const SpaceRect& rect, int32_t x, int32_t y, int32_t width, int32_t height) {
    return rect.x == x && rect.y == y && rect.width == width && rect.height == height;
}

} // namespace

// The cases give drive steps of 2, 10 and 50 in each direction. The last two cases show the
// position held within 0..1000: 20 - 50 gives 0, and 990 + 50 gives 1000.
TEST_F(KestrelTest, FocusDriveStepsMoveTheLens) {
    struct Case {
        int32_t step;
        int from;
        int to;
    };
    const Case cases[] = {
        {KCS_FOCUS_NEAR_SMALL, 500, 498}, {KCS_FOCUS_NEAR_MEDIUM, 500, 490},
        {KCS_FOCUS_NEAR_LARGE, 500, 450}, {KCS_FOCUS_FAR_SMALL, 500, 502},
        {KCS_FOCUS_FAR_MEDIUM, 500, 510}, {KCS_FOCUS_FAR_LARGE, 500, 550},
        {KCS_FOCUS_NEAR_LARGE, 20, 0},    {KCS_FOCUS_FAR_LARGE, 990, 1000},
    };
    auto camera = openCamera();
    // Live view has to be on before focus is driven; the next test shows that driveFocus is
    // refused with busy otherwise.
    camera->liveViewOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        kestrel_sim::setLensPosition(c.from);
        EXPECT_EQ(camera->driveFocus(c.step), KCS_OK);
        EXPECT_EQ(kestrel_sim::lensPosition(), c.to);
    }
}

TEST_F(KestrelTest, FocusDriveOutsideLiveViewIsRefusedAndMovesNothing) {
    auto camera = openCamera();
    kestrel_sim::setLensPosition(600);
    // Outside live view the driver answers busy. Once live view is on, a refused command's code is
    // passed back unchanged, and in neither case does the lens leave 600.
    EXPECT_EQ(camera->driveFocus(KCS_FOCUS_FAR_LARGE), KCS_ERR_DEVICE_BUSY);
    camera->liveViewOn();
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_DRIVE_FOCUS, KCS_ERR_COMMAND_REFUSED);
    EXPECT_EQ(camera->driveFocus(KCS_FOCUS_FAR_LARGE), KCS_ERR_COMMAND_REFUSED);
    EXPECT_EQ(kestrel_sim::lensPosition(), 600);
}

// The placed point reads back with the next frame as the selected point around it, in the
// frame's coordinate system, whatever its focus; the focus data's AF frame waits for focus.
TEST_F(KestrelTest, AfPointReadsBackWithTheFrames) {
    auto camera = openCamera();
    camera->liveViewOn();
    // -1 is a sentinel: finding it unchanged after the fetch shows the AF frame was not written
    // for a point that is not in focus.
    afFrameLeft = -1;
    ASSERT_EQ(camera->placeAfPoint(KcsPoint{1500, 1000}), KCS_OK);
    fetchFrame(*camera);
    EXPECT_EQ(liveViewLens.spaceWidth, 6000);
    EXPECT_EQ(liveViewLens.spaceHeight, 3376);
    // The selected rect is 500x422 centred on the placed point: 1500 - 250 = 1250 and 1000 - 211 =
    // 789.
    EXPECT_TRUE(sameRect(liveViewLens.afPoint, 1250, 789, 500, 422));
    EXPECT_EQ(afInFocus, 0);
    EXPECT_EQ(afFrameLeft, -1);
    // An x of 6000 equals the space width, so the point lies outside the coordinate space and is
    // refused.
    EXPECT_EQ(camera->placeAfPoint(KcsPoint{6000, 10}), KCS_ERR_INVALID_PARAMETER);
}

// At 5x the region is 6000/5 by 3376/5 (1200x675); at 10x it is 600x338, so 337.6 is rounded. The
// region is centred on the centre: 3000 - 600 = 2400 and 1688 - 337 = 1351. Near an edge it is
// shifted back inside. For centre (100, 3300), x clamps to 0 and y becomes 3376 - 675 = 2701. At
// 1x the whole space is shown.
TEST_F(KestrelTest, ZoomShowsTheRegionAroundItsCentre) {
    struct Case {
        int32_t factor;
        KcsPoint centre;
        SpaceRect shown;
    };
    const Case cases[] = {
        {KCS_ZOOM_5X, {3000, 1688}, {2400, 1351, 1200, 675}},
        {KCS_ZOOM_10X, {1000, 500}, {700, 331, 600, 338}},
        {KCS_ZOOM_5X, {100, 3300}, {0, 2701, 1200, 675}},
        {KCS_ZOOM_1X, {100, 100}, {0, 0, 6000, 3376}},
    };
    auto camera = openCamera();
    EXPECT_TRUE(camera->liveViewZoomListed());
    // The zoom is listed before live view starts, but setting it is refused with busy until
    // liveViewOn.
    EXPECT_EQ(camera->zoomLiveView(KCS_ZOOM_5X, KcsPoint{3000, 1688}), KCS_ERR_DEVICE_BUSY);
    camera->liveViewOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ASSERT_EQ(camera->zoomLiveView(c.factor, c.centre), KCS_OK);
        fetchFrame(*camera);
        EXPECT_TRUE(
            sameRect(liveViewLens.shown, c.shown.x, c.shown.y, c.shown.width, c.shown.height))
            << liveViewLens.shown.x << "," << liveViewLens.shown.y << " "
            << liveViewLens.shown.width << "x" << liveViewLens.shown.height;
    }
}

TEST_F(KestrelTest, ZoomRefusalsAndACameraWithoutZoom) {
    auto camera = openCamera();
    camera->liveViewOn();
    const int32_t factor = kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_ZOOM);
    // 3 is not one of the zoom factors, so it is refused as an invalid parameter.
    EXPECT_EQ(camera->zoomLiveView(3, KcsPoint{3000, 1688}), KCS_ERR_INVALID_PARAMETER);
    kestrel_sim::failCallWith("KcsSetPropertyData", KCS_PROP_LIVE_VIEW_ZOOM_POSITION,
                              KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(camera->zoomLiveView(KCS_ZOOM_5X, KcsPoint{3000, 1688}), KCS_ERR_DEVICE_BUSY);
    // A failed write of the zoom position leaves the zoom factor property where it was.
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_ZOOM), factor);
    kestrel_sim::failCallWith("KcsGetPropertyDesc", KCS_PROP_LIVE_VIEW_ZOOM, KCS_ERR_NOT_SUPPORTED);
    // liveViewZoomListed reads the zoom property's description, so a failing description makes it
    // false.
    EXPECT_FALSE(camera->liveViewZoomListed());
}

// A frame whose properties cannot be read leaves no lens view, and an empty fetch none either.
TEST_F(KestrelTest, FramesWithoutLensViewLeaveNone) {
    auto camera = openCamera();
    camera->liveViewOn();
    fetchFrame(*camera);
    // This establishes that a lens view existed, so the zero widths below show it was cleared.
    ASSERT_GT(liveViewLens.shown.width, 0);
    kestrel_sim::failCallWith("KcsGetPropertyData", KCS_PROP_LIVE_VIEW_ZOOM_RECT,
                              KCS_ERR_PROPERTY_UNAVAILABLE);
    kestrel_sim::failCallWith("KcsGetPropertyData", KCS_PROP_FOCUS_INFO,
                              KCS_ERR_PROPERTY_UNAVAILABLE);
    fetchFrame(*camera);
    EXPECT_EQ(liveViewLens.shown.width, 0);
    EXPECT_EQ(liveViewLens.afPoint.width, 0);
    // The coordinate space survives the failed reads, though the shown region and the AF point are
    // emptied.
    EXPECT_EQ(liveViewLens.spaceWidth, 6000);
    kestrel_sim::clearFaults();
    // Ten not-ready frames use up the fetch's attempts, so the fetch is empty and leaves no stream
    // and no lens view.
    kestrel_sim::setNotReadyFrames(10);
    camera->getLiveViewImage();
    EXPECT_EQ(liveViewStreamRef, nullptr);
    EXPECT_EQ(liveViewLens.shown.width, 0);
}
