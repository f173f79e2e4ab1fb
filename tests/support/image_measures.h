// Measures on decoded 8-bit RGB pictures, for the tests of the stand-in cameras' lens: how
// sharp a region is, an enlarged crop as a camera without a real zoom would show it, and how
// alike two pictures are once fine detail is averaged away.
#pragma once

#include <vector>

namespace image_measures {

struct RgbView {
    int width;
    int height;
    const unsigned char* rgb; // rows of width x 3 bytes
};

struct PixelRect {
    int x;
    int y;
    int width;
    int height;
};

// Variance of the Laplacian of luma over the rectangle (clipped to the picture, its border
// pixels left out): the larger, the sharper the picture is there.
double sharpness(const RgbView& image, PixelRect area);

// Mean absolute difference of luma between neighbours across (left to right) in the
// rectangle: how much detail it holds across its rows.
double acrossVariation(const RgbView& image, PixelRect area);

// The largest difference of luma between neighbours across in the rectangle: the sharpest
// edge there.
double largestStepAcross(const RgbView& image, PixelRect area);

// The rectangle of the picture enlarged to width x height with bilinear interpolation.
std::vector<unsigned char> enlargedCrop(const RgbView& image, PixelRect area, int width,
                                        int height);

// Mean absolute difference of the pictures' luma averaged over cells of cell x cell pixels of
// the rectangle: small when both show the same scene there, however sharp each is. Both
// pictures have the same size.
double coarseDifference(const RgbView& first, const RgbView& second, PixelRect area, int cell);

} // namespace image_measures
