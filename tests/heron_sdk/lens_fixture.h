// The fixture of the lens tests: the camera open with live view, helpers that fetch frames and
// read the lens fields of their header, and the sharpness of the product's label in a frame.
#pragma once

#include "capture_support.h"
#include "image_measures.h"

#include <ostream>

namespace heron_test {

// A rectangle of the live-view AF space (HMD_AF_SPACE_WIDTH x HMD_AF_SPACE_HEIGHT).
struct AfRect {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
    bool operator==(const AfRect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const AfRect& rect);

class LensFixture : public CaptureFixture {
  protected:
    void liveView(uint32_t on);
    // One frame as delivered (header and JPEG), and its JPEG decoded.
    std::vector<unsigned char> fetchBytes();
    DecodedJpeg fetchFrame();
    // Big-endian 16-bit header field.
    static uint32_t headerField(const std::vector<unsigned char>& frame, size_t offset);
    static AfRect zoomRectOf(const std::vector<unsigned char>& frame);

    // A frame's rectangle in pixels for a rectangle of the AF space.
    static image_measures::PixelRect pixelsOf(const DecodedJpeg& frame, const AfRect& rect);
    // The product's label in a frame with the lens at that position: its sharpness, and the
    // largest step of luma between neighbours across it.
    double productSharpness(int lensPosition);
    double productLargestStep(int lensPosition);

  private:
    static image_measures::PixelRect labelIn(const DecodedJpeg& frame);
};

image_measures::RgbView viewOf(const DecodedJpeg& image);

} // namespace heron_test
