// The digital crop: a region of the full-resolution frame scaled to fill the view's picture.
#include "aid_frames.h"
#include "digital_crop.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

QImage numberedFrame(int width, int height) {
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.setPixel(x, y, qRgb(x * 10, y * 10, 100));
    return frame;
}

} // namespace

TEST(DigitalCrop, RegionAtItsOwnSizeIsCopied) {
    const QImage source = numberedFrame(12, 8);
    QImage target = solidFrame(4, 3, grey(0));
    const auto from = aids::framePixels(source);
    EXPECT_EQ(aids::DigitalCrop().cropInto(*from, QRect(5, 2, 4, 3), pixelsOf(target)),
              std::nullopt);
    EXPECT_EQ(target, source.copy(5, 2, 4, 3));
}

// A 2 x 1 region, red then blue, filling 8 x 2 pixels: each source pixel's centre lies at
// x = 1.5 and 5.5; the outer pixels repeat the edge, the ones between are mixed.
TEST(DigitalCrop, MagnifiedRegionIsScaledUpSmoothly) {
    QImage source = solidFrame(6, 4, grey(0));
    source.setPixel(2, 1, qRgb(255, 0, 0));
    source.setPixel(3, 1, qRgb(0, 0, 255));
    QImage target = solidFrame(8, 2, grey(0));
    const uchar* buffer = target.constBits();
    const auto from = aids::framePixels(std::as_const(source));
    EXPECT_EQ(aids::DigitalCrop().cropInto(*from, QRect(2, 1, 2, 1), pixelsOf(target)),
              std::nullopt);
    EXPECT_EQ(target.constBits(), buffer);
    const QRgb expected[] = {qRgb(255, 0, 0),  qRgb(255, 0, 0),  qRgb(223, 0, 32), qRgb(159, 0, 96),
                             qRgb(96, 0, 159), qRgb(32, 0, 223), qRgb(0, 0, 255),  qRgb(0, 0, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(target.pixel(x, y), expected[x]) << x << ", " << y;
}

TEST(DigitalCrop, RegionOutsideTheSourceIsSkipped) {
    const QImage source = numberedFrame(12, 8);
    QImage target = solidFrame(4, 3, grey(7));
    const auto from = aids::framePixels(source);
    EXPECT_EQ(aids::DigitalCrop().cropInto(*from, QRect(10, 2, 4, 3), pixelsOf(target)),
              "magnifier: region 4x3 at (10, 2) outside the frame 12x8");
    EXPECT_EQ(target, solidFrame(4, 3, grey(7)));
}
