// The onion skin: the last picture blended over the live one at its share, exactly; made
// ready for the frame's size; skipped with a reason when there is nothing to lay over.
#include "aid_frames.h"
#include "live_view_aids.h"

#include <gtest/gtest.h>

namespace {

aids::AidSettings onionSkinOn() {
    aids::AidSettings settings;
    settings.onionSkin = true;
    return settings;
}

} // namespace

// Each channel: live + (picture - live) * share / 100, rounded half up.
TEST(OnionSkin, BlendsTheShareExactly) {
    struct Case {
        int live;
        int picture;
        int share;
        int blended;
    };
    const Case cases[] = {
        {0, 255, 30, 77},   {255, 0, 30, 179},   {200, 100, 30, 170}, {10, 20, 5, 11},
        {255, 0, 95, 13},   {100, 100, 65, 100}, {1, 0, 50, 1},       {0, 1, 50, 1},
        {37, 211, 45, 115}, {0, 255, 95, 242},
    };
    for (const Case& c : cases) {
        QImage frame = solidFrame(3, 2, grey(c.live));
        aids::LiveViewAids liveAids;
        liveAids.setSettings(onionSkinOn());
        liveAids.onionSkin().setPicture(solidFrame(3, 2, grey(c.picture)));
        liveAids.onionSkin().setShare(c.share);
        EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
        EXPECT_EQ(frame, solidFrame(3, 2, grey(c.blended)))
            << c.live << " under " << c.picture << " at " << c.share << " %";
    }
}

TEST(OnionSkin, ShareStartsAt30AndMovesInStepsOf5Between5And95) {
    aids::OnionSkin onionSkin;
    EXPECT_EQ(onionSkin.share(), 30);
    onionSkin.increaseShare();
    EXPECT_EQ(onionSkin.share(), 35);
    onionSkin.decreaseShare();
    onionSkin.decreaseShare();
    EXPECT_EQ(onionSkin.share(), 25);
    onionSkin.setShare(0);
    EXPECT_EQ(onionSkin.share(), 5);
    onionSkin.decreaseShare();
    EXPECT_EQ(onionSkin.share(), 5);
    onionSkin.setShare(100);
    EXPECT_EQ(onionSkin.share(), 95);
    onionSkin.increaseShare();
    EXPECT_EQ(onionSkin.share(), 95);
}

// A picture of other proportions is cut around its centre to the frame's, then scaled: the
// 12 x 4 picture's middle third is blue, its outer thirds red; on a square frame only blue
// shows. A picture of the frame's proportions at another size is scaled whole.
TEST(OnionSkin, PictureIsCutToTheFramesProportionsAndScaled) {
    QImage picture = solidFrame(12, 4, qRgb(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    struct Case {
        QImage picture;
        QSize frame;
        QRgb blended;
    };
    const Case cases[] = {
        {picture, {8, 8}, qRgb(0, 0, 128)},
        {picture.copy(4, 0, 4, 4), {16, 16}, qRgb(0, 0, 128)},
        {solidFrame(2, 1, qRgb(0, 200, 0)), {10, 5}, qRgb(0, 100, 0)},
    };
    for (const Case& c : cases) {
        QImage frame = solidFrame(c.frame.width(), c.frame.height(), grey(0));
        aids::LiveViewAids liveAids;
        liveAids.setSettings(onionSkinOn());
        liveAids.onionSkin().setPicture(c.picture);
        liveAids.onionSkin().setShare(50);
        EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
        EXPECT_EQ(frame, solidFrame(c.frame.width(), c.frame.height(), c.blended))
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(OnionSkin, NothingToLayOverIsSkippedWithAReason) {
    struct Case {
        bool pictureTaken;
        QImage picture;
        const char* reason;
    };
    const Case cases[] = {
        {false, {}, "onion skin: no picture taken yet"},
        {true, {}, "onion skin: the last picture could not be decoded"},
    };
    for (const Case& c : cases) {
        const QImage before = solidFrame(8, 6, grey(90));
        QImage frame = before;
        aids::LiveViewAids liveAids;
        liveAids.setSettings(onionSkinOn());
        if (c.pictureTaken)
            liveAids.onionSkin().setPicture(c.picture);
        EXPECT_EQ(liveAids.apply(pixelsOf(frame)), std::vector<std::string>{c.reason});
        EXPECT_EQ(frame, before);
    }
}
