/*
 * Builds the small 32-bit grey frames the aids' tests draw on, and compares them. Every pattern is
 * grey, so each channel holds one value and boxPass reads green alone. blurred repeats
 * row-then-column box passes, and pixelsOf turns an unreadable frame into a test failure while
 * still handing back something to run on.
 */
#include "aid_frames.h"

#include <algorithm>
#include <gtest/gtest.h>

QRgb grey(int value) {
    return qRgb(value, value, value);
}

QImage solidFrame(int width, int height, QRgb colour) {
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(colour);
    return frame;
}

// Parity of the square indices alternates between neighbouring squares: with side 16, pixel (20,
// 3) gives 1 + 0 = 1, odd, so light.
QImage checkerFrame(int width, int height, int side, int dark, int light) {
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.setPixel(x, y, grey(((x / side + y / side) % 2) != 0 ? light : dark));
    return frame;
}

// Only x picks the grey, so every row is the same and the bands stand upright.
QImage bandsFrame(int width, int height, int side, int dark, int light) {
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.setPixel(x, y, grey((x / side) % 2 != 0 ? light : dark));
    return frame;
}

namespace {

// One box pass along rows (across) or columns, the frame's edge pixels repeated beyond it.
QImage boxPass(const QImage& frame, int radius, bool across) {
    QImage result(frame.size(), QImage::Format_RGB32);
    const int width = frame.width();
    const int height = frame.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int d = -radius; d <= radius; ++d) {
                // Clamping repeats the edge pixel: at x = 0 with radius 2, the samples are columns
                // 0, 0, 0, 1 and 2.
                const int sx = across ? std::clamp(x + d, 0, width - 1) : x;
                const int sy = across ? y : std::clamp(y + d, 0, height - 1);
                sum += qGreen(frame.pixel(sx, sy));
            }
            // Adding radius before dividing by the 2 * radius + 1 samples rounds the mean to the
            // nearest grey, not down; a sum of 7 over 5 samples gives 9 / 5 = 1.
            result.setPixel(x, y, grey((sum + radius) / (2 * radius + 1)));
        }
    return result;
}

} // namespace

QImage blurred(const QImage& frame, int radius) {
    QImage result = frame;
    // Each round blurs the rows, then the columns of that result; the second round blurs the first
    // round's output again.
    for (int pass = 0; pass < 2; ++pass)
        result = boxPass(boxPass(result, radius, true), radius, false);
    return result;
}

aids::FramePixels pixelsOf(QImage& frame) {
    const auto pixels = aids::framePixels(frame);
    EXPECT_TRUE(static_cast<bool>(pixels)) << pixels.reason().value_or("");
    // The EXPECT has already failed the test with the reason, so a default FramePixels is returned
    // just to let the caller go on.
    return pixels ? *pixels : aids::FramePixels{};
}

// Iterates over before's size only, so both frames must share that size; the points come out row
// by row.
std::vector<QPoint> differences(const QImage& before, const QImage& after) {
    std::vector<QPoint> found;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                found.emplace_back(x, y);
    return found;
}
