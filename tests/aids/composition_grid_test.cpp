// The composition grid: 1-pixel lines at the thirds, or a cross at the centre, in white at
// half opacity; nothing else touched.
#include "aid_frames.h"
#include "composition_grid.h"
#include "half_blend.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The frame after drawing the grid, and the points that changed, each checked to be the grey
// halfway to white.
std::vector<QPoint> gridPoints(QSize size, aids::GridMode mode) {
    const QImage before = solidFrame(size.width(), size.height(), grey(100));
    QImage frame = before;
    EXPECT_EQ(aids::drawGrid(pixelsOf(frame), mode), std::nullopt);
    const std::vector<QPoint> changed = differences(before, frame);
    for (const QPoint& point : changed)
        EXPECT_EQ(frame.pixel(point), aids::halfway(grey(100), 0xFFFFFFFF));
    return changed;
}

bool contains(const std::vector<QPoint>& points, QPoint point) {
    return std::find(points.begin(), points.end(), point) != points.end();
}

} // namespace

TEST(CompositionGrid, ThirdsLieAtTheThirds) {
    const std::vector<QPoint> points = gridPoints({9, 6}, aids::GridMode::Thirds);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool onLine = x == 3 || x == 6 || y == 2 || y == 4;
            EXPECT_EQ(contains(points, {x, y}), onLine) << x << ", " << y;
        }
}

// On 64 x 48 the arms reach 48 / 16 = 3 pixels from the centre (32, 24).
TEST(CompositionGrid, CentreCross) {
    const std::vector<QPoint> points = gridPoints({64, 48}, aids::GridMode::CentreCross);
    EXPECT_EQ(points.size(), 13u);
    for (int d = -3; d <= 3; ++d) {
        EXPECT_TRUE(contains(points, {32 + d, 24})) << d;
        EXPECT_TRUE(contains(points, {32, 24 + d})) << d;
    }
}

TEST(CompositionGrid, OffDrawsNothing) {
    EXPECT_TRUE(gridPoints({30, 20}, aids::GridMode::Off).empty());
}

TEST(CompositionGrid, ModesCycle) {
    using aids::GridMode;
    EXPECT_EQ(aids::nextGridMode(GridMode::Off), GridMode::Thirds);
    EXPECT_EQ(aids::nextGridMode(GridMode::Thirds), GridMode::CentreCross);
    EXPECT_EQ(aids::nextGridMode(GridMode::CentreCross), GridMode::Off);
}

TEST(CompositionGrid, FrameTooSmallIsSkipped) {
    QImage frame = solidFrame(2, 5, grey(100));
    EXPECT_EQ(aids::drawGrid(pixelsOf(frame), aids::GridMode::Thirds),
              "grid: frame 2x5 is too small");
}
