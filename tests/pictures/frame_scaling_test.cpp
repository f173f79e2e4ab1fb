// Live-view frames scaled to the display: bilinear filtering within rounding, for scaling down
// and up, odd sizes and the frames and displays of a few pixels that QPainter draws.
#include "frame_scaling.h"
#include "test_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// One scaling case: source and target size, and the source format. RGB32 is the default; the alpha
// case uses ARGB32.
struct Scaling {
    const char* name;
    QSize from;
    QSize to;
    QImage::Format format = QImage::Format_RGB32;
};

// Where a target pixel's centre falls in the source, clamped to its pixels.
double sourceAt(int target, int targetSide, int sourceSide) {
    // Pixel centres are mapped, not edges. Target 0 of 640 from 1024 gives 0.5 × 1.6 − 0.5 = 0.3.
    // Target 0 of 6 from 2 gives −0.33, which is clamped to 0.
    const double at = (target + 0.5) * sourceSide / targetSide - 0.5;
    return std::clamp(at, 0.0, double(sourceSide - 1));
}

// Bilinear filtering in floating point, channel by channel.
QImage reference(const QImage& frame, QSize size) {
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double across = sourceAt(x, size.width(), frame.width());
            const double down = sourceAt(y, size.height(), frame.height());
            // The position is clamped to 0 or more, so truncation is floor.
            const int left = static_cast<int>(across);
            const int top = static_cast<int>(down);
            // On the last row or column the neighbour is clamped onto the same pixel, so a
            // one-pixel-wide source reads that pixel twice.
            const int right = std::min(left + 1, frame.width() - 1);
            const int bottom = std::min(top + 1, frame.height() - 1);
            const double fx = across - left;
            const double fy = down - top;
            int channels[3];
            for (int c = 0; c < 3; ++c) {
                const auto value = [&](int px, int py) {
                    // Shifting by 8 × c takes blue, green and red for c = 0, 1 and 2. That is why
                    // the arguments to qRgb below run in reverse.
                    return (frame.pixel(px, py) >> (8 * c)) & 0xFF;
                };
                const double upper = value(left, top) * (1 - fx) + value(right, top) * fx;
                const double lower = value(left, bottom) * (1 - fx) + value(right, bottom) * fx;
                // lround rounds halves away from zero, giving the reference its whole-number value
                // per channel.
                channels[c] = static_cast<int>(std::lround(upper * (1 - fy) + lower * fy));
            }
            result.setPixel(x, y, qRgb(channels[2], channels[1], channels[0]));
        }
    return result;
}

// The largest absolute difference in any colour channel over a's area. Alpha is not compared.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// True only when every pixel has alpha 255.
bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// Weights of 64ths between columns, 256ths between rows, each step rounded down.
constexpr int kRounding = 4;

class FrameScaling : public ::testing::TestWithParam<Scaling> {};

// Whatever the source format, the result must be RGB32 and fully opaque, at the requested size,
// and within kRounding of the floating-point reference.
TEST_P(FrameScaling, IsBilinearWithinRounding) {
    const Scaling& scaling = GetParam();
    const QImage frame = patternedFrame(scaling.from, scaling.format);
    const QImage scaled = scaledBilinear(frame, scaling.to);
    ASSERT_EQ(scaled.size(), scaling.to);
    EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
    EXPECT_LE(largestDifference(scaled, reference(frame, scaling.to)), kRounding);
    EXPECT_TRUE(opaque(scaled));
}

// The cases scale down (1.6×, 2×, slightly), scale up 2×, and cover odd ratios and sources of two
// pixels or a single column. They also include a 3×2 target and an ARGB32 source.
const Scaling kScalings[] = {
    {"camera_frame_to_display", {1024, 576}, {640, 360}},
    {"half", {1280, 720}, {640, 360}},
    {"slightly_down", {700, 400}, {640, 360}},
    {"up", {640, 360}, {1280, 720}},
    {"odd_sizes", {333, 111}, {97, 53}},
    {"two_pixels", {2, 2}, {6, 5}},
    {"single_column", {1, 9}, {5, 4}},
    {"narrow_display", {64, 48}, {3, 2}},
    {"alpha_channel", {64, 48}, {40, 30}, QImage::Format_ARGB32},
};

// The test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameScaling, ::testing::ValuesIn(kScalings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
