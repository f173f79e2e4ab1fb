/*
 * Computes picture measures on a packed RGB buffer from a per-pixel luma of 0.299 R + 0.587 G +
 * 0.114 B: the neighbour-based measures clip the rectangle so every pixel they read lies inside,
 * enlargedCrop resamples bilinearly, and coarseDifference compares two pictures through cell
 * means.
 */
#include "image_measures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace image_measures {
namespace {

double luma(const RgbView& image, int x, int y) {
    // Rows are width x 3 bytes with no padding between them, and nothing here checks x or y
    // against the picture.
    const unsigned char* pixel = image.rgb + (static_cast<size_t>(y) * image.width + x) * 3;
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
}

double cellMean(const RgbView& image, int left, int top, int cell) {
    double sum = 0;
    for (int y = top; y < top + cell; ++y)
        for (int x = left; x < left + cell; ++x)
            sum += luma(image, x, y);
    return sum / (cell * cell);
}

} // namespace

double sharpness(const RgbView& image, PixelRect area) {
    // Starting at 1 and stopping one short of each far edge keeps all four neighbours inside; a
    // picture under 3 pixels wide or high gives count 0 and so a result of 0.
    int left = std::max(area.x, 1);
    int top = std::max(area.y, 1);
    int right = std::min(area.x + area.width, image.width - 1);
    int bottom = std::min(area.y + area.height, image.height - 1);
    double sum = 0;
    double squares = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            double laplacian = luma(image, x - 1, y) + luma(image, x + 1, y) +
                               luma(image, x, y - 1) + luma(image, x, y + 1) -
                               4 * luma(image, x, y);
            sum += laplacian;
            squares += laplacian * laplacian;
            ++count;
        }
    }
    if (count == 0)
        return 0;
    // Variance as the mean of the squares minus the squared mean: Laplacians 0 and 4 give 16 / 2
    // minus 2 squared, which is 4.
    double mean = sum / count;
    return squares / count - mean * mean;
}

double acrossVariation(const RgbView& image, PixelRect area) {
    int left = std::max(area.x, 0);
    int top = std::max(area.y, 0);
    // The last column is dropped because each pixel is compared with its right neighbour; rows
    // need no neighbour, so bottom may reach the full height.
    int right = std::min(area.x + area.width, image.width - 1);
    int bottom = std::min(area.y + area.height, image.height);
    double sum = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            sum += std::abs(luma(image, x + 1, y) - luma(image, x, y));
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

double largestStepAcross(const RgbView& image, PixelRect area) {
    int left = std::max(area.x, 0);
    int top = std::max(area.y, 0);
    int right = std::min(area.x + area.width, image.width - 1);
    int bottom = std::min(area.y + area.height, image.height);
    double largest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            largest = std::max(largest, std::abs(luma(image, x + 1, y) - luma(image, x, y)));
    return largest;
}

std::vector<unsigned char> enlargedCrop(const RgbView& image, PixelRect area, int width,
                                        int height) {
    std::vector<unsigned char> result(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Pixel centres map back to the source: enlarging a 2-pixel span to 4 gives positions
        // -0.25, 0.25, 0.75 and 1.25, and the clamp to [0, height - 1] keeps edge samples inside
        // the picture; columns work the same way below.
        double sourceY =
            std::clamp(area.y + (y + 0.5) * area.height / height - 0.5, 0.0, image.height - 1.0);
        int y0 = static_cast<int>(sourceY);
        // On the last row y1 equals y0, so fy blends that row with itself.
        int y1 = std::min(y0 + 1, image.height - 1);
        double fy = sourceY - y0;
        for (int x = 0; x < width; ++x) {
            double sourceX =
                std::clamp(area.x + (x + 0.5) * area.width / width - 0.5, 0.0, image.width - 1.0);
            int x0 = static_cast<int>(sourceX);
            int x1 = std::min(x0 + 1, image.width - 1);
            double fx = sourceX - x0;
            for (int channel = 0; channel < 3; ++channel) {
                auto at = [&](int px, int py) {
                    return image.rgb[(static_cast<size_t>(py) * image.width + px) * 3 + channel];
                };
                double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                result[(static_cast<size_t>(y) * width + x) * 3 + channel] =
                    static_cast<unsigned char>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return result;
}

double coarseDifference(const RgbView& first, const RgbView& second, PixelRect area, int cell) {
    double total = 0;
    int cells = 0;
    int right = std::min(area.x + area.width, first.width);
    int bottom = std::min(area.y + area.height, first.height);
    // Only whole cells inside both the rectangle and the first picture count; a partial cell at
    // the right or bottom is skipped, and with no whole cell the result is 0.
    for (int top = std::max(area.y, 0); top + cell <= bottom; top += cell) {
        for (int left = std::max(area.x, 0); left + cell <= right; left += cell) {
            total += std::abs(cellMean(first, left, top, cell) - cellMean(second, left, top, cell));
            ++cells;
        }
    }
    return cells == 0 ? 0 : total / cells;
}

} // namespace image_measures
