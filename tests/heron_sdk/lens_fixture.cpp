/*
 * Implements the lens fixture's helpers on top of the capture fixture. A frame is fetched in two
 * calls: a get that reports its size, then a get array into a buffer of that size. The header is
 * cut off before the JPEG is decoded, and its big-endian fields are read separately. Rectangles
 * given in the AF space are scaled to pixel rectangles of a decoded frame. The product's label is
 * a fixed rectangle around the scene point the control reports for the product. The two product
 * measures move the lens through the control, fetch a fresh frame and measure only inside that
 * rectangle.
 */
#include "lens_fixture.h"

namespace heron_test {
namespace {

// Around the product's centre, inside its label.
constexpr uint32_t kLabelHalfWidth = 350;
// Together with the half width, this makes the label a 700 x 500 rectangle of the AF space centred
// on the product: a centre at (x, y) gives the rectangle from x-350, y-250, 700 wide and 500 high.
constexpr uint32_t kLabelHalfHeight = 250;

} // namespace

std::ostream& operator<<(std::ostream& out, const AfRect& rect) {
    return out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

image_measures::RgbView viewOf(const DecodedJpeg& image) {
    return image_measures::RgbView{image.width, image.height, image.rgb.data()};
}

void LensFixture::liveView(uint32_t on) {
    ASSERT_EQ(setUnsigned(source, kCapability_LiveView, on), HMD_OK);
}

std::vector<unsigned char> LensFixture::fetchBytes() {
    CapArray array{};
    EXPECT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                  address(&array)),
              HMD_OK);
    // The size is widened to size_t before the multiplication, so the buffer size is computed in
    // size_t rather than in the type of the count.
    std::vector<unsigned char> frame(size_t{array.count} * array.elementSize);
    array.data = address(frame.data());
    EXPECT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_LiveViewFrame, HMD_DATA_CAP_ARRAY_PTR,
                  address(&array)),
              HMD_OK);
    return frame;
}

DecodedJpeg LensFixture::fetchFrame() {
    std::vector<unsigned char> frame = fetchBytes();
    // std::min keeps the iterator inside the frame: a frame shorter than the header decodes an
    // empty vector, which fails the EXPECT below, and value_or then returns a default DecodedJpeg.
    std::optional<DecodedJpeg> image = decodeJpeg(std::vector<unsigned char>(
        frame.begin() + std::min<size_t>(HMD_LIVE_VIEW_HEADER_SIZE, frame.size()), frame.end()));
    EXPECT_TRUE(image.has_value());
    return image.value_or(DecodedJpeg{});
}

uint32_t LensFixture::headerField(const std::vector<unsigned char>& frame, size_t offset) {
    // Only the header's length is checked, so an offset must lie inside the header; a frame with
    // no header returns 0 and records a non-fatal failure.
    if (frame.size() < HMD_LIVE_VIEW_HEADER_SIZE) {
        ADD_FAILURE() << "frame without a header";
        return 0;
    }
    // The high byte comes first, so the bytes 0x17 0x70 read as 6000.
    return uint32_t{frame[offset]} << 8 | frame[offset + 1];
}

AfRect LensFixture::zoomRectOf(const std::vector<unsigned char>& frame) {
    return AfRect{headerField(frame, HMD_HEADER_ZOOM_LEFT), headerField(frame, HMD_HEADER_ZOOM_TOP),
                  headerField(frame, HMD_HEADER_ZOOM_WIDTH),
                  headerField(frame, HMD_HEADER_ZOOM_HEIGHT)};
}

image_measures::PixelRect LensFixture::pixelsOf(const DecodedJpeg& frame, const AfRect& rect) {
    auto across = [&](uint32_t value) {
        // The multiplication comes before the division so that the fraction is not truncated to
        // zero: a value of half HMD_AF_SPACE_WIDTH maps to half the frame width, for example 384
        // of 768 pixels.
        return static_cast<int>(value * frame.width / HMD_AF_SPACE_WIDTH);
    };
    auto down = [&](uint32_t value) {
        return static_cast<int>(value * frame.height / HMD_AF_SPACE_HEIGHT);
    };
    return image_measures::PixelRect{across(rect.x), down(rect.y), across(rect.width),
                                     down(rect.height)};
}

image_measures::PixelRect LensFixture::labelIn(const DecodedJpeg& frame) {
    heron_sim::AfSpacePoint centre = control().scenePoint(heron_sim::ScenePart::Product);
    return pixelsOf(frame, AfRect{centre.x - kLabelHalfWidth, centre.y - kLabelHalfHeight,
                                  2 * kLabelHalfWidth, 2 * kLabelHalfHeight});
}

double LensFixture::productSharpness(int lensPosition) {
    // The lens is moved before the fetch, so the measured frame shows the label at the new
    // position.
    control().setLensPosition(lensPosition);
    DecodedJpeg image = fetchFrame();
    return image_measures::sharpness(viewOf(image), labelIn(image));
}

double LensFixture::productLargestStep(int lensPosition) {
    control().setLensPosition(lensPosition);
    DecodedJpeg image = fetchFrame();
    return image_measures::largestStepAcross(viewOf(image), labelIn(image));
}

} // namespace heron_test
