// The fixture of the lens tests: an open camera with a live-view frame handle, helpers that
// fetch and decode frames, place points and read what the camera reports, and the sharpness
// of the product in a frame.
#pragma once

#include "image_measures.h"
#include "sdk_test_support.h"

namespace sdk_test {

class LensTest : public CameraTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Live view to the PC (bit 1 of 0x500), or to the camera's screen only.
    void liveViewToPc();
    void liveViewOnScreenOnly();

    // One frame downloaded into the frame handle and decoded.
    DecodedImage fetchFrame();
    KcsError setPoint(uint32_t property, int32_t x, int32_t y);
    KcsPoint point(uint32_t property);
    KcsRect frameZoomRect();
    FocusInfo focusInfo();
    // The selected point of the focus information (valid and selected).
    FocusPoint selectedPoint();

    // A frame's rectangle in pixels for a rectangle of the AF coordinate system (6000 x 3376).
    static image_measures::PixelRect pixelsOf(const DecodedImage& frame, KcsRect rect);
    // The product's label in a frame with the lens at that position: its sharpness, and the
    // largest step of luma between neighbours across it.
    double productSharpness(int lensPosition);
    double productLargestStep(int lensPosition);

    KcsRef stream = nullptr;
    KcsRef frame = nullptr;

  private:
    static image_measures::PixelRect labelIn(const DecodedImage& frame);
};

image_measures::RgbView viewOf(const DecodedImage& image);

} // namespace sdk_test
