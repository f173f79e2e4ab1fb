// The live-view zoom and the lens's blur as the frames and pictures show them: the region a
// zoomed frame shows, drawn at full detail; frames and pictures sharpest where the lens is
// focused.
#include "lens_fixture.h"

using namespace heron_test;

namespace {

using ZoomTest = LensFixture;
using heron_sim::ScenePart;

// The region is a factor-th of each side around the centre, moved inside the AF space.
TEST_F(ZoomTest, EachFrameHeaderReportsTheRegionItShows) {
    struct Case {
        uint32_t factor;
        uint32_t centre;
        AfRect shown;
    };
    const Case cases[] = {
        {HMD_ZOOM_1X, HMD_POINT(100, 100), {0, 0, 6000, 4000}},
        {HMD_ZOOM_5X, HMD_POINT(3000, 2000), {2400, 1600, 1200, 800}},
        {HMD_ZOOM_5X, HMD_POINT(0, 0), {0, 0, 1200, 800}},
        {HMD_ZOOM_10X, HMD_POINT(5999, 3999), {5400, 3600, 600, 400}},
        {HMD_ZOOM_10X, HMD_POINT(0, 3999), {0, 3600, 600, 400}},
    };
    liveView(1);
    for (const Case& entry : cases) {
        ASSERT_EQ(setUnsigned(source, kCapability_ZoomCentre, entry.centre), HMD_OK);
        ASSERT_EQ(setUnsigned(source, kCapability_LiveViewZoom, entry.factor), HMD_OK);
        std::vector<unsigned char> frame = fetchBytes();
        EXPECT_EQ(zoomRectOf(frame), entry.shown) << entry.factor << "x";
        EXPECT_EQ(headerField(frame, 8), 768u);
    }
}

TEST_F(ZoomTest, LiveViewLeavesItsZoomWhenSwitched) {
    liveView(1);
    ASSERT_EQ(setUnsigned(source, kCapability_LiveViewZoom, HMD_ZOOM_10X), HMD_OK);
    liveView(0);
    EXPECT_EQ(getUnsigned(source, kCapability_LiveViewZoom), HMD_ZOOM_1X);
    liveView(1);
    EXPECT_EQ(zoomRectOf(fetchBytes()), (AfRect{0, 0, 6000, 4000}));
}

// A zoomed frame shows what an enlarged crop of the whole frame shows (below the frame counter
// in its corner), but drawn again at full detail: the letters of the fine print, which the
// whole frame cannot resolve, stand out across its lines.
TEST_F(ZoomTest, ZoomedFramesShowTheRegionAtFullDetail) {
    liveView(1);
    control().setLensPosition(control().sharpLensPosition(ScenePart::Product));
    DecodedJpeg whole = fetchFrame();
    heron_sim::AfSpacePoint finePrint = control().scenePoint(ScenePart::FinePrint);
    ASSERT_EQ(setUnsigned(source, kCapability_ZoomCentre, HMD_POINT(finePrint.x, finePrint.y)),
              HMD_OK);
    for (uint32_t factor : {HMD_ZOOM_5X, HMD_ZOOM_10X}) {
        SCOPED_TRACE(factor);
        ASSERT_EQ(setUnsigned(source, kCapability_LiveViewZoom, factor), HMD_OK);
        std::vector<unsigned char> bytes = fetchBytes();
        std::optional<DecodedJpeg> zoomed = decodeJpeg(
            std::vector<unsigned char>(bytes.begin() + HMD_LIVE_VIEW_HEADER_SIZE, bytes.end()));
        ASSERT_TRUE(zoomed.has_value());
        std::vector<unsigned char> enlarged = image_measures::enlargedCrop(
            viewOf(whole), pixelsOf(whole, zoomRectOf(bytes)), zoomed->width, zoomed->height);
        image_measures::RgbView crop{zoomed->width, zoomed->height, enlarged.data()};
        const image_measures::PixelRect belowCounter{0, 64, zoomed->width, zoomed->height - 64};
        const image_measures::PixelRect print{zoomed->width / 2 - 120, zoomed->height / 2 - 40, 240,
                                              80};
        EXPECT_LT(image_measures::coarseDifference(viewOf(*zoomed), crop, belowCounter, 96), 20);
        double letters = image_measures::acrossVariation(viewOf(*zoomed), print);
        EXPECT_GT(letters, 8);
        EXPECT_GT(letters, 4 * image_measures::acrossVariation(crop, print));
    }
}

// The product's label is sharpest with the lens at the product's position and blurs more the
// further the lens is from it, either way; at start-up it is far off.
TEST_F(ZoomTest, FramesAreSharpestWhereTheLensIsFocused) {
    liveView(1);
    const int startUp = control().lensPosition();
    const int focus = control().sharpLensPosition(ScenePart::Product);
    const int offsets[] = {-300, -150, -50, -10, 0, 10, 50, 150, 300};
    std::vector<double> sharpness;
    for (int offset : offsets)
        sharpness.push_back(productSharpness(focus + offset));
    const size_t inFocus = 4;
    for (size_t index = 0; index < inFocus; ++index)
        EXPECT_LT(sharpness[index], sharpness[index + 1]) << offsets[index];
    for (size_t index = inFocus; index + 1 < sharpness.size(); ++index)
        EXPECT_GT(sharpness[index], sharpness[index + 1]) << offsets[index + 1];
    EXPECT_GT(sharpness[inFocus], 4 * productSharpness(startUp));
}

// Far off focus the blur is smooth: no step between neighbours is steeper than the label's
// contrast spread over the blur, while in focus its print has sharp edges.
TEST_F(ZoomTest, FarOffFocusTheBlurIsSmooth) {
    liveView(1);
    const int focus = control().sharpLensPosition(ScenePart::Product);
    EXPECT_GT(productLargestStep(focus), 100);
    for (int offset : {-300, 300})
        EXPECT_LT(productLargestStep(focus + offset), 16) << offset;
}

// A picture has the look of live view: the label is sharp with the lens on the product.
TEST_F(ZoomTest, PicturesAreSharpWhereTheLensWasFocused) {
    ASSERT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK); // S 1200x800
    const image_measures::PixelRect label{510, 630, 180, 110};
    std::vector<double> sharpness;
    for (ScenePart part : {ScenePart::Product, ScenePart::Background}) {
        control().setLensPosition(control().sharpLensPosition(part));
        shoot(1);
        std::optional<DecodedJpeg> picture = decodeJpeg(control().lastPictureBytes());
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, 1200);
        sharpness.push_back(image_measures::sharpness(viewOf(*picture), label));
    }
    EXPECT_GT(sharpness[0], 3 * sharpness[1]);
}

} // namespace
