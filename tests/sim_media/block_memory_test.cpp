// The stand-ins' byte blocks: a block of a page or more lies on pages of its own, outside the
// heap, and every block is counted while it lives.
#include "sim_media/bytes.h"
#include "sim_media/lens.h"
#include "sim_media/live_view_frames.h"
#include "sim_media/rgb_image.h"
#include "sim_media/rgba_layer.h"
#include "sim_media/scene_layout.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// What the heap has handed out, its large blocks (mapped by malloc on their own) included.
long long heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
}

size_t pagesFor(size_t length) {
    return (length + kPage - 1) / kPage * kPage;
}

// What a block of that length takes: whole pages when it lies on pages of its own.
size_t blockSize(size_t length) {
    const bool ownPages = sim_media::kOwnPages && length >= sim_media::kOwnPagesFrom;
    return ownPages ? pagesFor(length) : length;
}

TEST(BlockMemory, LargeBlocksLieOnPagesOfTheirOwnAndAreCountedWhileTheyLive) {
    struct Case {
        size_t length;
        bool ownPages;
    };
    const Case cases[] = {
        {1, false},
        {sim_media::kOwnPagesFrom - 1, false},
        {sim_media::kOwnPagesFrom, sim_media::kOwnPages},
        {(size_t{8} << 20) + 1, sim_media::kOwnPages},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.length);
        const size_t counted = sim_media::blockBytesInUse();
        const long long heap = heapInUse();
        {
            const sim_media::Bytes bytes(entry.length, 0x5A);
            EXPECT_EQ(sim_media::blockBytesInUse() - counted,
                      entry.ownPages ? pagesFor(entry.length) : entry.length);
            if (sim_media::kOwnPages) {
                EXPECT_EQ(heapInUse() - heap >= static_cast<long long>(entry.length),
                          !entry.ownPages);
            }
        }
        EXPECT_EQ(sim_media::blockBytesInUse(), counted);
    }
}

TEST(BlockMemory, PixelsOfAPictureOrLayerAreCountedUntilTheyAreGone) {
    const size_t counted = sim_media::blockBytesInUse();
    {
        const sim_media::RgbImage picture(2400, 1600);
        EXPECT_EQ(sim_media::blockBytesInUse() - counted, blockSize(2400 * 1600 * 3));
        sim_media::RgbaLayer layer(0, 0, 600, 400);
        EXPECT_EQ(sim_media::blockBytesInUse() - counted,
                  blockSize(2400 * 1600 * 3) + blockSize(600 * 400 * 4));
        layer.takeArea(layer, -10, -10, 1200, 800);
        EXPECT_EQ(sim_media::blockBytesInUse() - counted,
                  blockSize(2400 * 1600 * 3) + blockSize(1200 * 800 * 4))
            << "a layer grown to a larger area";
    }
    EXPECT_EQ(sim_media::blockBytesInUse(), counted);
}

// Rendering a live-view frame off focus blurs the scene's planes in buffers kept for the next
// frame, a little off focus on the whole picture, far off on the picture shrunk: all of them
// lie outside the heap, counted as the camera's.
TEST(BlockMemory, ALiveViewSceneKeepsItsPixelsAndBlurBuffersOutsideTheHeap) {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 680;
    sim_media::LiveViewFrames frames;
    const size_t counted = sim_media::blockBytesInUse();
    const long long heap = heapInUse();
    const int nearlySharp = sim_media::sharpLensPosition(sim_media::ScenePlane::Background) - 60;
    for (int lens : {nearlySharp, sim_media::kLensNearest})
        ASSERT_NE(frames.frame(kWidth, kHeight, 0, sim_media::LensView{lens, {}}), nullptr);
    EXPECT_GT(sim_media::blockBytesInUse() - counted, size_t{kWidth * kHeight * 3});
    if (sim_media::kOwnPages) {
        EXPECT_LT(heapInUse() - heap, 256 * 1024) << "pixels or blur buffers in the heap";
    }
}

} // namespace
