// Focus peaking: many edges on a sharp frame, few on the same frame blurred, none on a flat
// one; the edges painted in the chosen colour.
#include "aid_frames.h"
#include "live_view_aids.h"

#include <gtest/gtest.h>

namespace {

aids::AidSettings peakingAt(aids::PeakingSensitivity sensitivity,
                            aids::PeakingColour colour = aids::PeakingColour::Red) {
    aids::AidSettings settings;
    settings.peaking = {true, colour, sensitivity};
    return settings;
}

int edgesIn(QImage frame, aids::PeakingSensitivity sensitivity) {
    aids::LiveViewAids liveAids;
    liveAids.setSettings(peakingAt(sensitivity));
    EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
    return liveAids.peakingCount();
}

constexpr aids::PeakingSensitivity kSensitivities[] = {aids::PeakingSensitivity::Low,
                                                       aids::PeakingSensitivity::Medium,
                                                       aids::PeakingSensitivity::High};

} // namespace

// Squares of 16 pixels in greys 60 and 180, sharp and then blurred as by a lens out of focus.
TEST(FocusPeaking, SharpFrameHasManyMoreEdgesThanBlurredAndFlatNone) {
    const QImage sharp = checkerFrame(160, 96, 16, 60, 180);
    const QImage soft = blurred(sharp, 2);
    const QImage flat = solidFrame(160, 96, grey(120));
    for (const aids::PeakingSensitivity sensitivity : kSensitivities) {
        const int sharpEdges = edgesIn(sharp, sensitivity);
        const int softEdges = edgesIn(soft, sensitivity);
        EXPECT_GT(sharpEdges, 1000) << static_cast<int>(sensitivity);
        EXPECT_GT(sharpEdges, 10 * softEdges) << static_cast<int>(sensitivity);
        EXPECT_EQ(edgesIn(flat, sensitivity), 0) << static_cast<int>(sensitivity);
    }
}

// Upright bands of 16 pixels with a step in grey between them: on a 64 x 32 frame, three
// borders with an edge pixel on each side, on the 30 rows that have rows above and below.
TEST(FocusPeaking, HigherSensitivityFindsFainterEdges) {
    struct Case {
        int step;
        int low;
        int medium;
        int high;
    };
    const Case cases[] = {{30, 0, 0, 0}, {50, 0, 0, 180}, {80, 0, 180, 180}, {110, 180, 180, 180}};
    for (const Case& c : cases) {
        const QImage frame = bandsFrame(64, 32, 16, 100, 100 + c.step);
        EXPECT_EQ(edgesIn(frame, aids::PeakingSensitivity::Low), c.low) << c.step;
        EXPECT_EQ(edgesIn(frame, aids::PeakingSensitivity::Medium), c.medium) << c.step;
        EXPECT_EQ(edgesIn(frame, aids::PeakingSensitivity::High), c.high) << c.step;
    }
}

TEST(FocusPeaking, EdgesArePaintedInTheChosenColour) {
    struct Case {
        aids::PeakingColour colour;
        QRgb rgb;
    };
    const Case cases[] = {{aids::PeakingColour::Red, 0xFFFF0000},
                          {aids::PeakingColour::Green, 0xFF00FF00},
                          {aids::PeakingColour::Blue, 0xFF0000FF},
                          {aids::PeakingColour::Yellow, 0xFFFFFF00}};
    const QImage before = checkerFrame(64, 48, 16, 60, 180);
    for (const Case& c : cases) {
        QImage frame = before;
        aids::LiveViewAids liveAids;
        liveAids.setSettings(peakingAt(aids::PeakingSensitivity::Medium, c.colour));
        liveAids.apply(pixelsOf(frame));
        const std::vector<QPoint> changed = differences(before, frame);
        EXPECT_EQ(changed.size(), static_cast<size_t>(liveAids.peakingCount()));
        for (const QPoint& point : changed)
            ASSERT_EQ(frame.pixel(point), c.rgb) << point.x() << ", " << point.y();
        // The squares' corners and sides: on both sides of the border between 15 and 16.
        EXPECT_EQ(frame.pixel(15, 5), c.rgb);
        EXPECT_EQ(frame.pixel(16, 5), c.rgb);
        EXPECT_EQ(frame.pixel(8, 5), before.pixel(8, 5));
    }
}

TEST(FocusPeaking, ColoursAndSensitivitiesCycle) {
    using Colour = aids::PeakingColour;
    EXPECT_EQ(aids::nextPeakingColour(Colour::Red), Colour::Green);
    EXPECT_EQ(aids::nextPeakingColour(Colour::Green), Colour::Blue);
    EXPECT_EQ(aids::nextPeakingColour(Colour::Blue), Colour::Yellow);
    EXPECT_EQ(aids::nextPeakingColour(Colour::Yellow), Colour::Red);
    using Sensitivity = aids::PeakingSensitivity;
    EXPECT_EQ(aids::nextPeakingSensitivity(Sensitivity::Low), Sensitivity::Medium);
    EXPECT_EQ(aids::nextPeakingSensitivity(Sensitivity::Medium), Sensitivity::High);
    EXPECT_EQ(aids::nextPeakingSensitivity(Sensitivity::High), Sensitivity::Low);
}
