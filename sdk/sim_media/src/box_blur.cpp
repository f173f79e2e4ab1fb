#include "box_blur.h"

#include "picture_scaling.h"
#include "sim_media/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace sim_media {
namespace {

// The box's weights in 64ths: whole pixels on each side of the centre count 64, the next one
// on each side the radius's fraction; the sum of all weights is divided out by multiplying
// with its reciprocal scaled by 2^24 (exact to a byte for every sum of bytes it meets).
struct BoxWeights {
    int whole;
    uint32_t fraction;
    uint32_t reciprocal;
};

constexpr uint32_t kUnit = 64;
constexpr int kReciprocalBits = 24;
// Rows blurred across together: their pixels side by side in one line, so that the box
// slides along all of them at once, as it does down the columns.
constexpr int kStripRows = 16;
// A blur of this many pixels or more is done on the picture shrunk so that the radius there
// is about this many pixels.
constexpr double kShrunkRadius = 3;

using Sums = std::vector<uint32_t, BlockAllocator<uint32_t>>;

// Working memory kept from one blur to the next on the thread, so that blurring a frame
// allocates nothing once the buffers have grown.
struct Scratch {
    Bytes picture;
    Bytes columns;
    Bytes averages;
    Sums sums;
    Bytes shrunk;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

BoxWeights weightsFor(double radius) {
    int whole = static_cast<int>(std::floor(radius));
    auto fraction = static_cast<uint32_t>(std::lround((radius - whole) * kUnit));
    if (fraction == kUnit) {
        ++whole;
        fraction = 0;
    }
    uint32_t total = static_cast<uint32_t>(2 * whole + 1) * kUnit + 2 * fraction;
    return BoxWeights{whole, fraction, ((1u << kReciprocalBits) + total / 2) / total};
}

// One step of the box along a line of lanes: writes the average of the box around this
// position and moves the box on. sums holds the whole pixels of the box; before and after are
// the pixels beside it, first the one that leaves it.
void step(uint8_t* __restrict target, uint32_t* __restrict sums, const uint8_t* __restrict before,
          const uint8_t* __restrict after, const uint8_t* __restrict first, size_t lanes,
          const BoxWeights box) {
    for (size_t lane = 0; lane < lanes; ++lane) {
        uint32_t weighted =
            sums[lane] * kUnit + box.fraction * (uint32_t{before[lane]} + after[lane]);
        target[lane] = static_cast<uint8_t>(
            (weighted * box.reciprocal + (1u << (kReciprocalBits - 1))) >> kReciprocalBits);
        sums[lane] += uint32_t{after[lane]} - first[lane];
    }
}

// Slides the box along count positions of a line: source(i) are the lanes at position i (any
// i, the caller repeats the ends), target(i) where the average at i goes.
template <class Source, class Target>
void slide(int count, size_t lanes, const BoxWeights& box, Source source, Target target,
           Sums& sums) {
    sums.assign(lanes, 0);
    for (int position = -box.whole; position <= box.whole; ++position) {
        const uint8_t* pixels = source(position);
        for (size_t lane = 0; lane < lanes; ++lane)
            sums[lane] += pixels[lane];
    }
    for (int position = 0; position < count; ++position)
        step(target(position), sums.data(), source(position - box.whole - 1),
             source(position + box.whole + 1), source(position - box.whole), lanes, box);
}

// Across: a strip of rows is laid out column by column (each column's pixels of the strip's
// rows side by side) with repeated edges, blurred as a line, and written back.
template <size_t pixelBytes>
void blurAcross(uint8_t* pixels, int width, int height, const BoxWeights& box) {
    const int pad = box.whole + 1;
    const size_t rowBytes = pixelBytes * width;
    Bytes& columns = scratch().columns;
    Bytes& averages = scratch().averages;
    Sums& sums = scratch().sums;
    for (int top = 0; top < height; top += kStripRows) {
        const int rows = std::min(kStripRows, height - top);
        const size_t lanes = pixelBytes * rows;
        columns.resize(lanes * (width + 2 * pad));
        averages.resize(lanes * width);
        for (int column = 0; column < width + 2 * pad; ++column) {
            const size_t from = pixelBytes * std::clamp(column - pad, 0, width - 1);
            for (int row = 0; row < rows; ++row)
                std::memcpy(&columns[lanes * column + pixelBytes * row],
                            pixels + rowBytes * (top + row) + from, pixelBytes);
        }
        slide(
            width, lanes, box, [&](int x) { return &columns[lanes * (x + pad)]; },
            [&](int x) { return &averages[lanes * x]; }, sums);
        for (int row = 0; row < rows; ++row) {
            uint8_t* target = pixels + rowBytes * (top + row);
            for (int column = 0; column < width; ++column)
                std::memcpy(target + pixelBytes * column,
                            &averages[lanes * column + pixelBytes * row], pixelBytes);
        }
    }
}

// Down: every column at once, from a copy of the picture.
void blurDown(uint8_t* pixels, int width, int height, int channels, const BoxWeights& box) {
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    Bytes& source = scratch().picture;
    source.assign(pixels, pixels + rowBytes * height);
    Sums& sums = scratch().sums;
    slide(
        height, rowBytes, box,
        [&](int y) { return source.data() + rowBytes * std::clamp(y, 0, height - 1); },
        [&](int y) { return pixels + rowBytes * y; }, sums);
}

void exactBlur(uint8_t* pixels, int width, int height, int channels, double radius) {
    BoxWeights box = weightsFor(radius);
    if (channels == 4)
        blurAcross<4>(pixels, width, height, box);
    else
        blurAcross<3>(pixels, width, height, box);
    blurDown(pixels, width, height, channels, box);
}

} // namespace

void boxBlur(uint8_t* pixels, int width, int height, int channels, double radius) {
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    const int factor = static_cast<int>(radius / kShrunkRadius);
    if (factor < 2) {
        exactBlur(pixels, width, height, channels, radius);
        return;
    }
    Bytes& small = scratch().shrunk;
    shrinkPicture(pixels, width, height, channels, factor, small);
    exactBlur(small.data(), shrunkSide(width, factor), shrunkSide(height, factor), channels,
              std::max(radius / factor - 0.5, 0.0));
    enlargePicture(small, factor, pixels, width, height, channels);
}

} // namespace sim_media
