// The lens: the focus drive (live view only), the AF point placed by the program, live-view AF
// focusing on what lies under the AF point, and frames and pictures sharpest where the lens is
// focused.
#include "lens_fixture.h"

#include <climits>

using namespace sdk_test;

namespace {

using kestrel_sim::ScenePart;

int sharpAt(ScenePart part) {
    return kestrel_sim::sharpLensPosition(part);
}

TEST_F(LensTest, AfterStartUpNothingIsInFocus) {
    int lens = kestrel_sim::lensPosition();
    for (ScenePart part : {ScenePart::Subject, ScenePart::Product, ScenePart::Background})
        EXPECT_GT(std::abs(lens - sharpAt(part)), 100);
}

TEST_F(LensTest, FocusDriveStepsTheLensNearOrFarInThreeSizes) {
    liveViewToPc();
    const std::pair<int32_t, int> steps[] = {
        {KCS_FOCUS_NEAR_LARGE, -50}, {KCS_FOCUS_NEAR_MEDIUM, -10}, {KCS_FOCUS_NEAR_SMALL, -2},
        {KCS_FOCUS_FAR_SMALL, 2},    {KCS_FOCUS_FAR_MEDIUM, 10},   {KCS_FOCUS_FAR_LARGE, 50}};
    for (auto [step, change] : steps) {
        int before = kestrel_sim::lensPosition();
        EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, step), KCS_OK) << step;
        EXPECT_EQ(kestrel_sim::lensPosition(), before + change) << step;
    }
    kestrel_sim::setLensPosition(990);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, KCS_FOCUS_FAR_LARGE), KCS_OK);
    EXPECT_EQ(kestrel_sim::lensPosition(), 1000);
    kestrel_sim::setLensPosition(5);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, KCS_FOCUS_NEAR_MEDIUM), KCS_OK);
    EXPECT_EQ(kestrel_sim::lensPosition(), 0);
}

TEST_F(LensTest, FocusDriveIsRefusedOutsideLiveViewAndForUnknownSteps) {
    const int before = kestrel_sim::lensPosition();
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, KCS_FOCUS_FAR_SMALL),
              KCS_ERR_DEVICE_BUSY);
    liveViewToPc();
    liveViewOnScreenOnly();
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, KCS_FOCUS_NEAR_LARGE),
              KCS_ERR_DEVICE_BUSY);
    liveViewToPc();
    for (int32_t step : {0, 4, -4, INT_MIN, INT_MAX})
        EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, step), KCS_ERR_INVALID_PARAMETER)
            << step;
    EXPECT_EQ(kestrel_sim::lensPosition(), before);
}

// Live-view AF puts the lens where the nearest thing under the AF point is sharp: the moving
// subject while the point follows it, else what lies under the point where it was placed.
TEST_F(LensTest, AfFocusesOnWhatLiesUnderTheAfPoint) {
    liveViewToPc();
    fetchFrame();
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
    EXPECT_EQ(kestrel_sim::lensPosition(), sharpAt(ScenePart::Subject));
    for (ScenePart part : {ScenePart::Product, ScenePart::Background, ScenePart::Product}) {
        KcsPoint target = kestrel_sim::scenePoint(part);
        ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, target.x, target.y), KCS_OK);
        EXPECT_EQ(kestrel_sim::afTargetLensPosition(), sharpAt(part));
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 0), KCS_OK);
        EXPECT_EQ(kestrel_sim::lensPosition(), sharpAt(part));
    }
}

// The shutter button pressed with AF focuses as live-view AF does; pressed without, it leaves
// the lens where it is.
TEST_F(LensTest, ShutterButtonWithAfFocusesUnderTheAfPoint) {
    liveViewToPc();
    KcsPoint product = kestrel_sim::scenePoint(ScenePart::Product);
    ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, product.x, product.y), KCS_OK);
    const int before = kestrel_sim::lensPosition();
    for (int32_t press : {KCS_SHUTTER_HALFWAY_NO_AF, KCS_SHUTTER_COMPLETELY_NO_AF, KCS_SHUTTER_OFF})
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, press), KCS_OK);
    EXPECT_EQ(kestrel_sim::lensPosition(), before);
    for (int32_t press : {KCS_SHUTTER_HALFWAY, KCS_SHUTTER_COMPLETELY}) {
        kestrel_sim::setLensPosition(before);
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_SHUTTER_BUTTON, press), KCS_OK);
        EXPECT_EQ(kestrel_sim::lensPosition(), sharpAt(ScenePart::Product)) << press;
    }
}

// The placed point is the selected point of the focus information, in focus after AF until
// the lens or the point moves; near an edge the point's rectangle stays inside the frame.
TEST_F(LensTest, PlacedAfPointIsReportedAsTheSelectedPoint) {
    liveViewToPc();
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_AF_POINT).x, 3000);
    ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, 1500, 1000), KCS_OK);
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_AF_POINT).x, 1500);
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_AF_POINT).y, 1000);
    fetchFrame();
    FocusPoint selected = selectedPoint();
    EXPECT_EQ(selected.rect.x + selected.rect.width / 2, 1500);
    EXPECT_EQ(selected.rect.y + selected.rect.height / 2, 1000);
    EXPECT_EQ(selected.rect.width, 500);
    EXPECT_EQ(selected.rect.height, 422);
    EXPECT_EQ(selected.focusState, 0u);

    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
    fetchFrame();
    EXPECT_EQ(selectedPoint().focusState, 1u);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, KCS_FOCUS_FAR_SMALL), KCS_OK);
    EXPECT_EQ(selectedPoint().focusState, 0u);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_LIVE_VIEW_AF, 1), KCS_OK);
    ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, 1600, 1000), KCS_OK);
    EXPECT_EQ(selectedPoint().focusState, 0u);

    const std::pair<KcsPoint, KcsRect> edges[] = {{{10, 10}, {0, 0, 500, 422}},
                                                  {{5999, 3375}, {5500, 2954, 500, 422}}};
    for (auto [placed, expected] : edges) {
        ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, placed.x, placed.y), KCS_OK);
        KcsRect rect = selectedPoint().rect;
        EXPECT_EQ(rect.x, expected.x);
        EXPECT_EQ(rect.y, expected.y);
        EXPECT_EQ(rect.width, expected.width);
        EXPECT_EQ(rect.height, expected.height);
    }
}

TEST_F(LensTest, AfPointsOutsideTheCoordinateSystemAreRefused) {
    ASSERT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, 100, 200), KCS_OK);
    const KcsPoint outside[] = {{-1, 0}, {0, -1}, {6000, 0}, {0, 3376}, {INT_MIN, INT_MAX}};
    for (KcsPoint placed : outside)
        EXPECT_EQ(setPoint(KCS_PROP_LIVE_VIEW_AF_POINT, placed.x, placed.y),
                  KCS_ERR_INVALID_PARAMETER)
            << placed.x << "," << placed.y;
    int32_t half = 100;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_AF_POINT, 0, sizeof half, &half),
              KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_AF_POINT, 0, 8, nullptr),
              KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_AF_POINT).x, 100);
    EXPECT_EQ(point(KCS_PROP_LIVE_VIEW_AF_POINT).y, 200);
}

TEST_F(LensTest, NewPropertiesReportTheirTypesSizesAndChoices) {
    const std::tuple<uint32_t, uint32_t, uint32_t> properties[] = {
        {KCS_PROP_LIVE_VIEW_AF_POINT, KCS_DATA_TYPE_POINT, 8},
        {KCS_PROP_LIVE_VIEW_ZOOM, KCS_DATA_TYPE_INT32, 4},
        {KCS_PROP_LIVE_VIEW_ZOOM_POSITION, KCS_DATA_TYPE_POINT, 8}};
    for (auto [property, type, size] : properties) {
        uint32_t reportedType = 0;
        uint32_t reportedSize = 0;
        ASSERT_EQ(KcsGetPropertySize(camera, property, 0, &reportedType, &reportedSize), KCS_OK);
        EXPECT_EQ(reportedType, type) << property;
        EXPECT_EQ(reportedSize, size) << property;
    }
    PropertyDesc desc{};
    ASSERT_EQ(KcsGetPropertyDesc(camera, KCS_PROP_LIVE_VIEW_ZOOM, &desc), KCS_OK);
    ASSERT_EQ(desc.numElements, 3);
    EXPECT_EQ(std::vector<int32_t>(desc.values, desc.values + 3),
              (std::vector<int32_t>{KCS_ZOOM_1X, KCS_ZOOM_5X, KCS_ZOOM_10X}));
    uint32_t type = 0;
    uint32_t size = 0;
    ASSERT_EQ(KcsGetPropertySize(frame, KCS_PROP_LIVE_VIEW_ZOOM_RECT, 0, &type, &size), KCS_OK);
    EXPECT_EQ(type, KCS_DATA_TYPE_RECT);
    EXPECT_EQ(size, sizeof(KcsRect));
}

// The product's label is sharpest with the lens at the product's position and blurs more the
// further the lens is from it, either way.
TEST_F(LensTest, FramesAreSharpestWhereTheLensIsFocused) {
    liveViewToPc();
    const int startUp = kestrel_sim::lensPosition();
    const int focus = sharpAt(ScenePart::Product);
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
TEST_F(LensTest, FarOffFocusTheBlurIsSmooth) {
    liveViewToPc();
    const int focus = sharpAt(ScenePart::Product);
    EXPECT_GT(productLargestStep(focus), 100);
    for (int offset : {-300, 300})
        EXPECT_LT(productLargestStep(focus + offset), 16) << offset;
}

// A picture has the look of live view: the label is sharp with the lens on the product.
TEST_F(LensTest, PicturesAreSharpWhereTheLensWasFocused) {
    const image_measures::PixelRect label{810, 1010, 300, 120};
    std::vector<double> sharpness;
    for (int lens : {sharpAt(ScenePart::Product), sharpAt(ScenePart::Background)}) {
        kestrel_sim::setLensPosition(lens);
        shoot();
        std::optional<DecodedImage> picture = decodeJpeg(kestrel_sim::lastPictureBytes());
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, 1920);
        sharpness.push_back(image_measures::sharpness(viewOf(*picture), label));
    }
    EXPECT_GT(sharpness[0], 3 * sharpness[1]);
}

} // namespace
