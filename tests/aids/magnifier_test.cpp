// Magnifier geometry: the region centred on the AF frame and kept inside the frame, moved in
// steps, and the AF frame mapped into the magnified view.
#include "magnifier.h"

#include <gtest/gtest.h>

namespace {

// At 5x the region on this frame is 1000 / 5 = 200 by 600 / 5 = 120, and at 10x it is 100 by 60,
// which gives the sizes in the tables below.
const QSize kFrame(1000, 600);

// An AF frame 40 x 40 around a centre.
QRectF afFrameAround(QPointF centre) {
    // Subtracting half the 40 x 40 size puts the rectangle's centre exactly on the given point: a
    // centre of (500, 300) gives (480, 280, 40, 40).
    return {centre - QPointF(20, 20), QSizeF(40, 40)};
}

} // namespace

// The side is the frame divided by the factor, and the top left is the AF centre minus half the
// side, clamped to between 0 and the frame minus the side. For "near the right edge", 990 - 100 =
// 890 is clamped to 1000 - 200 = 800. For "near the bottom edge", 595 - 30 = 565 is clamped to 600
// - 60 = 540. At 1x the whole frame comes back wherever the AF frame is.
TEST(Magnifier, RegionCentredOnTheAfFrameAndKeptInsideAtEachEdge) {
    using aids::Magnification;
    // The name is streamed with each failure so that the failing row can be told apart.
    struct Case {
        const char* name;
        QPointF afCentre;
        Magnification magnification;
        QRect region;
    };
    const Case cases[] = {
        {"centre 5x", {500, 300}, Magnification::Five, {400, 240, 200, 120}},
        {"centre 10x", {500, 300}, Magnification::Ten, {450, 270, 100, 60}},
        {"off centre", {321, 187}, Magnification::Five, {221, 127, 200, 120}},
        {"near the left edge", {50, 300}, Magnification::Five, {0, 240, 200, 120}},
        {"near the right edge", {990, 300}, Magnification::Five, {800, 240, 200, 120}},
        {"near the top edge", {500, 10}, Magnification::Five, {400, 0, 200, 120}},
        {"near the bottom edge", {500, 595}, Magnification::Ten, {450, 540, 100, 60}},
        {"top left corner", {0, 0}, Magnification::Ten, {0, 0, 100, 60}},
        {"bottom right corner", {1000, 600}, Magnification::Five, {800, 480, 200, 120}},
        {"1x", {990, 10}, Magnification::One, {0, 0, 1000, 600}},
    };
    // ASSERT_TRUE ends the test before an empty result is dereferenced on the next line.
    for (const Case& c : cases) {
        const auto region =
            aids::magnifiedRegion(kFrame, afFrameAround(c.afCentre), c.magnification);
        ASSERT_TRUE(static_cast<bool>(region)) << c.name;
        EXPECT_EQ(*region, c.region) << c.name;
    }
}

// A frame that does not divide evenly: 1024 / 5 = 204.8 is rounded.
TEST(Magnifier, RegionSidesAreRounded) {
    // 1024 / 5 = 204.8 rounds to 205, and 576 / 5 = 115.2 rounds to 115.
    const auto region = aids::magnifiedRegion(QSize(1024, 576), afFrameAround({512, 288}),
                                              aids::Magnification::Five);
    ASSERT_TRUE(static_cast<bool>(region));
    EXPECT_EQ(region->size(), QSize(205, 115));
}

// The check is on the AF frame's centre. For (500, -30) the rectangle is (480, -50, 40, 40), and
// the reason names that centre and the frame size.
TEST(Magnifier, AfFrameOutsideTheFrameIsSkipped) {
    struct Case {
        QPointF afCentre;
        const char* reason;
    };
    const Case cases[] = {
        {{1200, 300}, "magnifier: AF frame centre (1200, 300) outside the frame 1000x600"},
        {{500, -30}, "magnifier: AF frame centre (500, -30) outside the frame 1000x600"},
    };
    for (const Case& c : cases) {
        const auto region =
            aids::magnifiedRegion(kFrame, afFrameAround(c.afCentre), aids::Magnification::Five);
        EXPECT_FALSE(static_cast<bool>(region));
        EXPECT_EQ(region.reason(), c.reason);
    }
}

// A step is a quarter of the region's side: 200 / 4 = 50 across and 120 / 4 = 30 down. From x = 20
// a left step gives -30, clamped to 0. From 780 a right step gives 830, clamped to 800. A region
// already on the top or bottom edge stays where it is.
TEST(Magnifier, StepsMoveTheRegionAQuarterAndStopAtTheEdges) {
    using aids::RegionStep;
    struct Case {
        QRect from;
        RegionStep step;
        QRect to;
    };
    const Case cases[] = {
        {{400, 240, 200, 120}, RegionStep::Left, {350, 240, 200, 120}},
        {{400, 240, 200, 120}, RegionStep::Right, {450, 240, 200, 120}},
        {{400, 240, 200, 120}, RegionStep::Up, {400, 210, 200, 120}},
        {{400, 240, 200, 120}, RegionStep::Down, {400, 270, 200, 120}},
        {{20, 240, 200, 120}, RegionStep::Left, {0, 240, 200, 120}},
        {{780, 240, 200, 120}, RegionStep::Right, {800, 240, 200, 120}},
        {{400, 0, 200, 120}, RegionStep::Up, {400, 0, 200, 120}},
        {{400, 480, 200, 120}, RegionStep::Down, {400, 480, 200, 120}},
    };
    for (const Case& c : cases) {
        const auto moved = aids::movedRegion(kFrame, c.from, c.step);
        ASSERT_TRUE(static_cast<bool>(moved));
        // The step is printed as its integer value beside the starting corner.
        EXPECT_EQ(*moved, c.to) << c.from.x() << ", " << c.from.y() << " step "
                                << static_cast<int>(c.step);
    }
}

// The mapped rectangle is the AF frame minus the region's origin, times the view size over the
// region size. With a view of 1000 x 600 the scale is 1000 / 200 = 5: (80, 40) becomes (400, 200)
// and 40 becomes 200. With a view of 500 x 300 the scale is 2.5: (-20, -20) becomes (-50, -50) and
// 40 becomes 100. A frame partly outside the region is still mapped, at negative coordinates.
TEST(Magnifier, AfFrameMapsIntoTheMagnifiedView) {
    const QRect region(400, 240, 200, 120);
    const auto mapped =
        aids::afFrameInView(kFrame, region, QRectF(480, 280, 40, 40), QSizeF(1000, 600));
    ASSERT_TRUE(static_cast<bool>(mapped));
    EXPECT_EQ(*mapped, QRectF(400, 200, 200, 200));
    const auto partly =
        aids::afFrameInView(kFrame, region, QRectF(380, 220, 40, 40), QSizeF(500, 300));
    ASSERT_TRUE(static_cast<bool>(partly));
    EXPECT_EQ(*partly, QRectF(-50, -50, 100, 100));
}

// Each row breaks one precondition: the region runs past the right edge (900 + 200 > 1000), starts
// left of 0, has zero width, or the AF frame (100 to 140) misses the region (400 to 600).
TEST(Magnifier, RegionOrAfFrameThatCannotBeShownIsSkipped) {
    struct Case {
        QRect region;
        QRectF afFrame;
        const char* reason;
    };
    const Case cases[] = {
        {{900, 240, 200, 120},
         {950, 280, 40, 40},
         "magnifier: region 200x120 at (900, 240) outside the frame 1000x600"},
        {{-10, 0, 200, 120},
         {50, 50, 40, 40},
         "magnifier: region 200x120 at (-10, 0) outside the frame 1000x600"},
        {{400, 240, 0, 120}, {450, 280, 40, 40}, "magnifier: region 0x120 at (400, 240) is empty"},
        {{400, 240, 200, 120},
         {100, 100, 40, 40},
         "magnifier: AF frame outside the region 200x120 at (400, 240)"},
    };
    for (const Case& c : cases) {
        const auto mapped = aids::afFrameInView(kFrame, c.region, c.afFrame, QSizeF(1000, 600));
        EXPECT_FALSE(static_cast<bool>(mapped));
        EXPECT_EQ(mapped.reason(), c.reason);
    }
    // movedRegion refuses a starting region outside the frame with the same reason rather than
    // clamping it.
    EXPECT_EQ(aids::movedRegion(kFrame, QRect(900, 240, 200, 120), aids::RegionStep::Left).reason(),
              "magnifier: region 200x120 at (900, 240) outside the frame 1000x600");
}

// Ten wraps round to One.
TEST(Magnifier, MagnificationCycles) {
    using aids::Magnification;
    EXPECT_EQ(aids::nextMagnification(Magnification::One), Magnification::Five);
    EXPECT_EQ(aids::nextMagnification(Magnification::Five), Magnification::Ten);
    EXPECT_EQ(aids::nextMagnification(Magnification::Ten), Magnification::One);
}
