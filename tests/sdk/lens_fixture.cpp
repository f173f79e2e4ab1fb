/*
 * Sets up the lens tests: after the camera fixture starts, each test gets a memory stream and a
 * live-view image handle bound to it, and both are released before the camera fixture tears down.
 * fetchFrame downloads a frame into that handle, reads the stream's buffer and decodes it as JPEG.
 * The sharpness helpers move the simulated lens, fetch a frame and measure the product's label,
 * whose rectangle is given in AF coordinates and scaled to the frame's pixels by pixelsOf. The
 * property helpers read points, rectangles and focus information, recording a test failure when a
 * read fails.
 */
#include "lens_fixture.h"

namespace sdk_test {
namespace {

// pixelsOf scales by this system: in a 1024 x 576 frame, x 3000 maps to 3000 * 1024 / 6000 = 512
// and y 1688 to 1688 * 576 / 3376 = 288.
constexpr KcsCoordinateSystem kCoordinates{6000, 3376};
// Around the product's centre, inside its label.
constexpr int kLabelHalfWidth = 350;
// The label box is 700 x 440 in AF coordinates, which in a 1024 x 576 frame becomes 119 x 75
// pixels after integer division.
constexpr int kLabelHalfHeight = 220;

} // namespace

image_measures::RgbView viewOf(const DecodedImage& image) {
    // The view points into image.rgb's buffer, so the image must outlive the view.
    return image_measures::RgbView{image.width, image.height, image.rgb.data()};
}

void LensTest::SetUp() {
    CameraTest::SetUp();
    // The camera fixture runs first so the SDK is up, and the stream must exist before the
    // live-view handle that is bound to it.
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    ASSERT_EQ(KcsCreateLiveViewImageRef(stream, &frame), KCS_OK);
}

void LensTest::TearDown() {
    // Release runs in reverse order of creation, and before CameraTest::TearDown, while the SDK
    // still accepts releases.
    KcsRelease(frame);
    KcsRelease(stream);
    CameraTest::TearDown();
}

void LensTest::liveViewToPc() {
    setProperty(KCS_PROP_LIVE_VIEW_OUTPUT, KCS_OUTPUT_CAMERA_SCREEN | KCS_OUTPUT_PC);
}

void LensTest::liveViewOnScreenOnly() {
    setProperty(KCS_PROP_LIVE_VIEW_OUTPUT, KCS_OUTPUT_CAMERA_SCREEN);
}

DecodedImage LensTest::fetchFrame() {
    // EXPECT rather than ASSERT is used so that the function can still return a value; a frame
    // that does not decode gives an empty DecodedImage, and the test goes on with it.
    EXPECT_EQ(KcsDownloadLiveViewImage(camera, frame), KCS_OK);
    void* pointer = nullptr;
    uint64_t length = 0;
    EXPECT_EQ(KcsGetPointer(stream, &pointer), KCS_OK);
    EXPECT_EQ(KcsGetLength(stream, &length), KCS_OK);
    std::optional<DecodedImage> image =
        decodeJpeg(static_cast<const unsigned char*>(pointer), length);
    EXPECT_TRUE(image.has_value());
    return image.value_or(DecodedImage{});
}

KcsError LensTest::setPoint(uint32_t property, int32_t x, int32_t y) {
    KcsPoint value{x, y};
    return KcsSetPropertyData(camera, property, 0, sizeof value, &value);
}

KcsPoint LensTest::point(uint32_t property) {
    // The -1 values make a failed read show up as an impossible point.
    KcsPoint value{-1, -1};
    EXPECT_EQ(KcsGetPropertyData(camera, property, 0, sizeof value, &value), KCS_OK);
    return value;
}

KcsRect LensTest::frameZoomRect() {
    KcsRect rect{-1, -1, -1, -1};
    EXPECT_EQ(KcsGetPropertyData(frame, KCS_PROP_LIVE_VIEW_ZOOM_RECT, 0, sizeof rect, &rect),
              KCS_OK);
    return rect;
}

FocusInfo LensTest::focusInfo() {
    FocusInfo info{};
    EXPECT_EQ(KcsGetPropertyData(camera, KCS_PROP_FOCUS_INFO, 0, sizeof info, &info), KCS_OK);
    return info;
}

FocusPoint LensTest::selectedPoint() {
    FocusInfo info = focusInfo();
    // The loop is bounded by both pointCount and the array size, because the reported count can
    // exceed the array.
    for (uint32_t index = 0; index < info.pointCount && index < KCS_MAX_FOCUS_POINTS; ++index) {
        if (info.points[index].valid == 1 && info.points[index].selected == 1)
            return info.points[index];
    }
    ADD_FAILURE() << "no selected point";
    return FocusPoint{};
}

image_measures::PixelRect LensTest::pixelsOf(const DecodedImage& frame, KcsRect rect) {
    // Multiplying before dividing keeps precision, and the result is truncated toward zero.
    auto across = [&](int value) { return value * frame.width / kCoordinates.width; };
    auto down = [&](int value) { return value * frame.height / kCoordinates.height; };
    return image_measures::PixelRect{across(rect.x), down(rect.y), across(rect.width),
                                     down(rect.height)};
}

image_measures::PixelRect LensTest::labelIn(const DecodedImage& frame) {
    KcsPoint centre = kestrel_sim::scenePoint(kestrel_sim::ScenePart::Product);
    return pixelsOf(frame, KcsRect{centre.x - kLabelHalfWidth, centre.y - kLabelHalfHeight,
                                   2 * kLabelHalfWidth, 2 * kLabelHalfHeight});
}

double LensTest::productSharpness(int lensPosition) {
    // The lens is moved before the fetch so the frame shows the new position.
    kestrel_sim::setLensPosition(lensPosition);
    DecodedImage image = fetchFrame();
    return image_measures::sharpness(viewOf(image), labelIn(image));
}

double LensTest::productLargestStep(int lensPosition) {
    kestrel_sim::setLensPosition(lensPosition);
    DecodedImage image = fetchFrame();
    return image_measures::largestStepAcross(viewOf(image), labelIn(image));
}

} // namespace sdk_test
