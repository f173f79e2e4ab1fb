/*
 * Shrinks an interleaved 8-bit picture by a whole factor, each small pixel being the rounded
 * average of its block. It enlarges it back to full size by blending the nearest small pixels in
 * both directions. Both ways derive the small size with shrunkSide, so the enlargement must get
 * the same width, height and factor as the shrink.
 */
#include "picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sim_media {
namespace {

constexpr int kWeightBits = 8;
constexpr int kWeightOne = 1 << kWeightBits;

// Where a pixel of the large picture falls between two pixels of the small one: the two and
// the weight of the second in 256ths.
struct Between {
    int first;
    int second;
    int weight;
};

Between between(int position, int factor, int smallSide) {
    // Lines up pixel centres: at factor 4, large pixel 5 sits at 0.875, between small pixels 0 and
    // 1 with weight 224. Pixel 0 sits at -0.375 and clamps to the first small pixel with weight 0.
    double at = (position + 0.5) / factor - 0.5;
    int first = std::clamp(static_cast<int>(std::floor(at)), 0, smallSide - 1);
    // On the last small pixel both are the same, so the edge just repeats it.
    int second = std::min(first + 1, smallSide - 1);
    double weight = std::clamp(at - first, 0.0, 1.0);
    return Between{first, second, static_cast<int>(std::lround(weight * kWeightOne))};
}

uint8_t mix(int first, int second, int weight) {
    return static_cast<uint8_t>(
        (first * (kWeightOne - weight) + second * weight + kWeightOne / 2) >> kWeightBits);
}

void blendRows(uint8_t* __restrict target, const uint8_t* __restrict first,
               const uint8_t* __restrict second, size_t length, int weight) {
    for (size_t index = 0; index < length; ++index)
        target[index] = mix(first[index], second[index], weight);
}

} // namespace

int shrunkSide(int side, int factor) {
    // Rounds up, so a partial block at the end still gets a pixel: 10 at factor 3 gives 4.
    return (side + factor - 1) / factor;
}

void shrinkPicture(const uint8_t* pixels, int width, int height, int channels, int factor,
                   Bytes& small) {
    const int smallWidth = shrunkSide(width, factor);
    const int smallHeight = shrunkSide(height, factor);
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    small.resize(static_cast<size_t>(smallWidth) * smallHeight * channels);
    // Sums each byte column over the block's rows once, so each block's pixels across are then
    // added from these sums.
    std::vector<uint32_t> columnSums(rowBytes);
    for (int smallY = 0; smallY < smallHeight; ++smallY) {
        const int top = smallY * factor;
        const int rows = std::min(factor, height - top);
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int y = top; y < top + rows; ++y) {
            const uint8_t* row = pixels + rowBytes * y;
            for (size_t index = 0; index < rowBytes; ++index)
                columnSums[index] += row[index];
        }
        for (int smallX = 0; smallX < smallWidth; ++smallX) {
            const int left = smallX * factor;
            const int columns = std::min(factor, width - left);
            // The last block row and column may be short, and their average divides by the pixels
            // they really have. For width 10 at factor 3, the last column of blocks is one pixel
            // wide.
            const uint32_t count = static_cast<uint32_t>(rows * columns);
            for (int channel = 0; channel < channels; ++channel) {
                uint32_t sum = 0;
                for (int x = left; x < left + columns; ++x)
                    sum += columnSums[static_cast<size_t>(x) * channels + channel];
                small[(static_cast<size_t>(smallY) * smallWidth + smallX) * channels + channel] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
}

// Across first, on the few rows of the small picture; then each row of the large picture is
// one blend of two of those wide rows, which the compiler vectorises.
void enlargePicture(const Bytes& small, int factor, uint8_t* pixels, int width, int height,
                    int channels) {
    const int smallWidth = shrunkSide(width, factor);
    const int smallHeight = shrunkSide(height, factor);
    const size_t smallRow = static_cast<size_t>(smallWidth) * channels;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // Holds one full-width row for each small row.
    std::vector<uint8_t> wide(rowBytes * smallHeight);
    for (int x = 0; x < width; ++x) {
        const Between place = between(x, factor, smallWidth);
        for (int smallY = 0; smallY < smallHeight; ++smallY) {
            const uint8_t* row = small.data() + smallRow * smallY;
            uint8_t* target = wide.data() + rowBytes * smallY + static_cast<size_t>(x) * channels;
            for (int channel = 0; channel < channels; ++channel)
                target[channel] =
                    mix(row[static_cast<size_t>(place.first) * channels + channel],
                        row[static_cast<size_t>(place.second) * channels + channel], place.weight);
        }
    }
    for (int y = 0; y < height; ++y) {
        const Between down = between(y, factor, smallHeight);
        blendRows(pixels + rowBytes * y, wide.data() + rowBytes * down.first,
                  wide.data() + rowBytes * down.second, rowBytes, down.weight);
    }
}

} // namespace sim_media
