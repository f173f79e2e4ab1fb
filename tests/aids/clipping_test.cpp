// Clipping: red stripes only where a channel is at 255, blue ones only where every channel is
// at zero; everything else left as it was.
#include "aid_frames.h"
#include "clipping_stripes.h"
#include "live_view_aids.h"

#include <gtest/gtest.h>

TEST(Clipping, StripesOnlyWhereAChannelIsAtTheTopOrAllAtZero) {
    struct Case {
        QRgb pixel;
        QRgb stripe; // 0 for none
    };
    // Highlights stripe when any single channel is 255, such as (12, 255, 200); shadows only when
    // all three are 0, so (1, 0, 0) and (254, 254, 254) stay untouched.
    const Case cases[] = {
        {qRgb(255, 0, 0), aids::kClippedHighlightRgb},
        {qRgb(0, 255, 0), aids::kClippedHighlightRgb},
        {qRgb(0, 0, 255), aids::kClippedHighlightRgb},
        {qRgb(255, 255, 255), aids::kClippedHighlightRgb},
        {qRgb(12, 255, 200), aids::kClippedHighlightRgb},
        {qRgb(0, 0, 0), aids::kClippedShadowRgb},
        {qRgb(254, 254, 254), 0},
        {qRgb(1, 0, 0), 0},
        {qRgb(0, 1, 0), 0},
        {qRgb(0, 0, 1), 0},
        {qRgb(128, 64, 32), 0},
    };
    for (const Case& c : cases) {
        const QImage before = solidFrame(24, 16, c.pixel);
        QImage frame = before;
        // A fresh LiveViewAids for each case, with clipping as the only setting turned on, so no
        // other aid changes pixels.
        aids::LiveViewAids liveAids;
        aids::AidSettings settings;
        settings.clipping = true;
        liveAids.setSettings(settings);
        // apply returns the reasons for any aid it skipped; an empty list means the frame was
        // used.
        EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const bool striped = c.stripe != 0 && aids::onStripe(x, y);
                // ASSERT ends the test at the first wrong pixel instead of reporting up to 384 of
                // the 24 x 16 frame.
                ASSERT_EQ(frame.pixel(x, y), striped ? c.stripe : c.pixel)
                    << std::hex << c.pixel << std::dec << " at " << x << ", " << y;
            }
    }
}

// Diagonal stripes four pixels wide with four-pixel gaps.
TEST(Clipping, StripesRunDiagonally) {
    // The results fit stripes indexed by (x + y) / 4, drawn where even: (3, 1) sums to 4, off; (2,
    // 1) sums to 3, on.
    EXPECT_TRUE(aids::onStripe(0, 0));
    EXPECT_TRUE(aids::onStripe(3, 0));
    EXPECT_FALSE(aids::onStripe(4, 0));
    EXPECT_FALSE(aids::onStripe(7, 0));
    EXPECT_TRUE(aids::onStripe(8, 0));
    EXPECT_FALSE(aids::onStripe(3, 1));
    EXPECT_TRUE(aids::onStripe(2, 1));
}
