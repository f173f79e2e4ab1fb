// The live-view zoom: 1x, 5x and 10x around a position, only while live view goes to the PC;
// each frame reports the region it shows, and shows it drawn at full detail.
#include "lens_fixture.h"

#include <climits>

using namespace sdk_test;

namespace {

using ZoomTest = LensTest;

void expectRect(const KcsRect& rect, const KcsRect& expected) {
    EXPECT_EQ(rect.x, expected.x);
    EXPECT_EQ(rect.y, expected.y);
    EXPECT_EQ(rect.width, expected.width);
    EXPECT_EQ(rect.height, expected.height);
}

TEST_F(ZoomTest, ZoomAndItsPositionAreRefusedOutsideLiveView) {
    const int32_t fivefold = KCS_ZOOM_5X;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &fivefold),
              KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(setPoint(KCS_PROP_LIVE_VIEW_ZOOM_POSITION, 100, 100), KCS_ERR_DEVICE_BUSY);
    int32_t zoom = 0;
    ASSERT_EQ(KcsGetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &zoom), KCS_OK);
    EXPECT_EQ(zoom, KCS_ZOOM_1X);
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_ZOOM_POSITION).x, 3000);
}

TEST_F(ZoomTest, OnlyTheThreeFactorsAndPositionsInsideTheFrameAreTaken) {
    liveViewToPc();
    for (int32_t factor : {0, 2, 4, 6, -5, 100, INT_MIN}) {
        EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &factor),
                  KCS_ERR_INVALID_PARAMETER)
            << factor;
    }
    for (KcsPoint centre : {KcsPoint{-1, 10}, KcsPoint{6000, 10}, KcsPoint{10, 3376}})
        EXPECT_EQ(setPoint(KCS_PROP_LIVE_VIEW_ZOOM_POSITION, centre.x, centre.y),
                  KCS_ERR_INVALID_PARAMETER);
    int32_t zoom = 0;
    ASSERT_EQ(KcsGetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &zoom), KCS_OK);
    EXPECT_EQ(zoom, KCS_ZOOM_1X);
    fetchFrame();
    expectRect(frameZoomRect(), {0, 0, 6000, 3376});
}

// The region is a factor-th of each side around the position, moved inside the frame.
TEST_F(ZoomTest, EachFrameReportsTheRegionItShows) {
    struct Case {
        int32_t factor;
        KcsPoint centre;
        KcsRect shown;
    };
    const Case cases[] = {
        {KCS_ZOOM_1X, {100, 100}, {0, 0, 6000, 3376}},
        {KCS_ZOOM_5X, {3000, 1688}, {2400, 1351, 1200, 675}},
        {KCS_ZOOM_5X, {0, 0}, {0, 0, 1200, 675}},
        {KCS_ZOOM_5X, {5999, 3375}, {4800, 2701, 1200, 675}},
        {KCS_ZOOM_10X, {3000, 1688}, {2700, 1519, 600, 338}},
        {KCS_ZOOM_10X, {5999, 10}, {5400, 0, 600, 338}},
    };
    liveViewToPc();
    for (const Case& entry : cases) {
        ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_ZOOM_POSITION, entry.centre.x, entry.centre.y),
                  KCS_OK);
        ASSERT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &entry.factor), KCS_OK);
        DecodedImage image = fetchFrame();
        EXPECT_EQ(image.width, 1024);
        SCOPED_TRACE(testing::Message()
                     << entry.factor << "x at " << entry.centre.x << "," << entry.centre.y);
        expectRect(frameZoomRect(), entry.shown);
    }
}

TEST_F(ZoomTest, LiveViewLeavesItsZoomWhenItStops) {
    liveViewToPc();
    const int32_t tenfold = KCS_ZOOM_10X;
    ASSERT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &tenfold), KCS_OK);
    liveViewOnScreenOnly();
    liveViewToPc();
    fetchFrame();
    expectRect(frameZoomRect(), {0, 0, 6000, 3376});
}

// A zoomed frame shows what an enlarged crop of the whole frame shows (below the frame counter
// in its corner), but drawn again at full detail: the letters of the fine print, which the
// whole frame cannot resolve, stand out across its lines.
TEST_F(ZoomTest, ZoomedFramesShowTheRegionAtFullDetail) {
    liveViewToPc();
    kestrel_sim::setLensPosition(kestrel_sim::sharpLensPosition(kestrel_sim::ScenePart::Product));
    DecodedImage whole = fetchFrame();
    KcsPoint finePrint = kestrel_sim::scenePoint(kestrel_sim::ScenePart::FinePrint);
    for (int32_t factor : {KCS_ZOOM_5X, KCS_ZOOM_10X}) {
        SCOPED_TRACE(factor);
        ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_ZOOM_POSITION, finePrint.x, finePrint.y), KCS_OK);
        ASSERT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, 4, &factor), KCS_OK);
        DecodedImage zoomed = fetchFrame();
        std::vector<unsigned char> enlarged = image_measures::enlargedCrop(
            viewOf(whole), pixelsOf(whole, frameZoomRect()), zoomed.width, zoomed.height);
        image_measures::RgbView crop{zoomed.width, zoomed.height, enlarged.data()};
        const image_measures::PixelRect belowCounter{0, 64, zoomed.width, zoomed.height - 64};
        const image_measures::PixelRect print{zoomed.width / 2 - 120, zoomed.height / 2 - 40, 240,
                                              80};
        EXPECT_LT(image_measures::coarseDifference(viewOf(zoomed), crop, belowCounter, 96), 20);
        double letters = image_measures::acrossVariation(viewOf(zoomed), print);
        EXPECT_GT(letters, 8);
        EXPECT_GT(letters, 4 * image_measures::acrossVariation(crop, print));
    }
}

} // namespace
