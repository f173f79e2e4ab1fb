// The histogram: exact counts per bin, the sampling of large frames, and its panel.
#include "aid_frames.h"
#include "histogram_panel.h"
#include "live_view_aids.h"

#include <gtest/gtest.h>

namespace {

aids::Histogram histogramOf(QImage frame) {
    aids::LiveViewAids liveAids;
    aids::AidSettings settings;
    settings.histogram = true;
    liveAids.setSettings(settings);
    liveAids.apply(pixelsOf(frame));
    return liveAids.histogram();
}

} // namespace

// Grey pixels have their grey value as luma; pure red, green and blue have 77, 149 and 29.
TEST(Histogram, BinsCountEveryPixelOfASmallFrame) {
    struct Pixel {
        QRgb colour;
        int luma;
    };
    const Pixel pixels[] = {{grey(0), 0},           {grey(128), 128},       {grey(255), 255},
                            {qRgb(255, 0, 0), 77},  {qRgb(0, 255, 0), 149}, {qRgb(0, 0, 255), 29},
                            {qRgb(10, 20, 30), 18}, {grey(128), 128}};
    QImage frame(4, 2, QImage::Format_RGB32);
    aids::Histogram expected;
    for (int i = 0; i < 8; ++i) {
        frame.setPixel(i % 4, i / 4, pixels[i].colour);
        ++expected.luma[pixels[i].luma];
        ++expected.red[qRed(pixels[i].colour)];
        ++expected.green[qGreen(pixels[i].colour)];
        ++expected.blue[qBlue(pixels[i].colour)];
    }
    const aids::Histogram counted = histogramOf(frame);
    EXPECT_EQ(counted.luma, expected.luma);
    EXPECT_EQ(counted.red, expected.red);
    EXPECT_EQ(counted.green, expected.green);
    EXPECT_EQ(counted.blue, expected.blue);
}

// At most 240 x 135 pixels are counted: larger frames on an even grid from the first pixel,
// every second, third... pixel of every second, third... row. The frames have grey 200 on a
// grid of `painted` pixels, grey 10 elsewhere.
TEST(Histogram, LargerFramesAreCountedOnAnEvenGrid) {
    struct Case {
        int width;
        int height;
        int painted;
        uint64_t counted;
        uint32_t at200;
    };
    const Case cases[] = {{240, 135, 2, 240 * 135, 120 * 68},
                          {241, 135, 2, 121 * 68, 121 * 68},
                          {1024, 576, 5, 205 * 116, 205 * 116},
                          {1280, 720, 6, 214 * 120, 214 * 120}};
    for (const Case& c : cases) {
        QImage frame = solidFrame(c.width, c.height, grey(10));
        for (int y = 0; y < c.height; y += c.painted)
            for (int x = 0; x < c.width; x += c.painted)
                frame.setPixel(x, y, grey(200));
        const aids::Histogram counted = histogramOf(frame);
        EXPECT_EQ(counted.pixelCount(), c.counted) << c.width << "x" << c.height;
        EXPECT_EQ(counted.luma[200], c.at200) << c.width << "x" << c.height;
        EXPECT_EQ(counted.green[200], c.at200) << c.width << "x" << c.height;
    }
}

TEST(HistogramPanel, LiesInTheCornerAskedForOrNowhereOnASmallFrame) {
    struct Case {
        QSize frame;
        Qt::Corner corner;
        QRect panel;
    };
    const Case cases[] = {
        {{1024, 576}, Qt::TopLeftCorner, {8, 8, 256, 128}},
        {{1024, 576}, Qt::TopRightCorner, {760, 8, 256, 128}},
        {{1024, 576}, Qt::BottomLeftCorner, {8, 440, 256, 128}},
        {{1024, 576}, Qt::BottomRightCorner, {760, 440, 256, 128}},
        {{4096, 2160}, Qt::TopLeftCorner, {16, 16, 512, 256}},
        {{256, 40}, Qt::TopLeftCorner, {2, 2, 64, 32}},
        {{255, 600}, Qt::TopLeftCorner, {}},
        {{256, 35}, Qt::TopLeftCorner, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aids::histogramPanelRect(c.frame, c.corner), c.panel)
            << c.frame.width() << "x" << c.frame.height() << " corner " << c.corner;
}

// A uniform grey frame: one luma bin, and one bin of each channel, all in one column. The
// panel darkens what lies under it; the luma column rises to the panel's top.
TEST(HistogramPanel, DrawsInsideItsRectOnly) {
    const QImage before = solidFrame(512, 288, grey(128));
    QImage frame = before;
    const aids::FramePixels pixels = pixelsOf(frame);
    aids::Histogram histogram;
    histogram.luma[128] = histogram.red[128] = histogram.green[128] = histogram.blue[128] = 1;
    EXPECT_EQ(aids::drawHistogramPanel(pixels, histogram, Qt::TopLeftCorner), std::nullopt);
    const QRect panel(4, 4, 128, 64);
    const std::vector<QPoint> changed = differences(before, frame);
    EXPECT_EQ(changed.size(), static_cast<size_t>(panel.width() * panel.height()));
    for (const QPoint& point : changed)
        EXPECT_TRUE(panel.contains(point)) << point.x() << ", " << point.y();
    const int column = panel.left() + 64;
    EXPECT_EQ(frame.pixel(column - 2, panel.top()), grey(64));
    EXPECT_GT(qGreen(frame.pixel(column, panel.top())), 64);
}

TEST(HistogramPanel, FrameTooSmallIsSkipped) {
    QImage frame = solidFrame(200, 100, grey(50));
    EXPECT_EQ(aids::drawHistogramPanel(pixelsOf(frame), aids::Histogram{}),
              "histogram: frame 200x100 is too small for the panel");
    EXPECT_EQ(frame, solidFrame(200, 100, grey(50)));
}
