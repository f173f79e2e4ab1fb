// The aids together: a frame that cannot be used is skipped with a reason and left alone;
// every aid reads the pixels as they came, whatever the others draw; and once the buffers are
// made, a frame costs no allocation.
#include "aid_frames.h"
#include "clipping_stripes.h"
#include "live_view_aids.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

namespace {

std::atomic<bool> countingAllocations{false};
std::atomic<int> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    if (countingAllocations)
        ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

aids::AidSettings everyAid() {
    aids::AidSettings settings;
    settings.histogram = true;
    settings.peaking.on = true;
    settings.clipping = true;
    settings.grid = aids::GridMode::Thirds;
    settings.onionSkin = true;
    return settings;
}

// Bands with clipped highlights and shadows among them.
QImage busyFrame(int width, int height) {
    QImage frame = checkerFrame(width, height, 8, 40, 200);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 16) {
            frame.setPixel(x, y, qRgb(255, 10, 10));
            frame.setPixel(x + 1, y, qRgb(0, 0, 0));
        }
    return frame;
}

} // namespace

// A frame whose header (size and row length) does not match its buffer.
TEST(LiveViewAids, UnusableFrameIsSkippedWithAReasonAndLeftAlone) {
    std::vector<QRgb> buffer(8, qRgb(1, 2, 3));
    auto* bits = reinterpret_cast<uchar*>(buffer.data());
    struct Case {
        aids::FramePixels frame;
        const char* reason;
    };
    const Case cases[] = {
        {{bits, 4, 2, 16, 31}, "live-view aids: frame 4x2 needs 32 bytes, has 31"},
        {{bits, 4, 3, 16, 32}, "live-view aids: frame 4x3 needs 48 bytes, has 32"},
        {{bits, 4, 2, 12, 32}, "live-view aids: frame rows of 12 bytes are shorter than 4 pixels"},
        {{bits, 0, 2, 16, 32}, "live-view aids: frame is 0x2"},
        {{nullptr, 4, 2, 16, 32}, "live-view aids: frame has no pixels"},
    };
    aids::LiveViewAids liveAids;
    liveAids.setSettings(everyAid());
    for (const Case& c : cases)
        EXPECT_EQ(liveAids.apply(c.frame), std::vector<std::string>{c.reason});
    EXPECT_EQ(buffer, std::vector<QRgb>(8, qRgb(1, 2, 3)));
}

TEST(LiveViewAids, FrameOfAnotherFormatIsRefused) {
    QImage frame(4, 2, QImage::Format_RGB888);
    EXPECT_EQ(aids::framePixels(frame).reason(), "frame is not 32-bit RGB");
    QImage none;
    EXPECT_EQ(aids::framePixels(none).reason(), "frame has no pixels");
}

// With every aid on, the histogram and the edges are those of the frame as it came, and
// clipping is judged before the onion skin is blended in (a clipped red blended with grey is
// no longer clipped, yet striped).
TEST(LiveViewAids, EveryAidReadsThePixelsAsTheyCame) {
    const QImage original = busyFrame(320, 180);
    const auto alone = [&](void (*turnOn)(aids::AidSettings&)) {
        QImage frame = original;
        aids::LiveViewAids liveAids;
        aids::AidSettings settings;
        turnOn(settings);
        liveAids.setSettings(settings);
        liveAids.apply(pixelsOf(frame));
        return std::make_pair(liveAids.histogram(), liveAids.peakingCount());
    };
    const aids::Histogram histogram = alone([](aids::AidSettings& s) { s.histogram = true; }).first;
    const int edges = alone([](aids::AidSettings& s) { s.peaking.on = true; }).second;

    QImage frame = original;
    aids::LiveViewAids liveAids;
    liveAids.setSettings(everyAid());
    liveAids.onionSkin().setPicture(solidFrame(32, 18, grey(128)));
    EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
    EXPECT_EQ(liveAids.histogram().luma, histogram.luma);
    EXPECT_EQ(liveAids.histogram().red, histogram.red);
    EXPECT_EQ(liveAids.peakingCount(), edges);
    EXPECT_GT(edges, 1000);
    EXPECT_EQ(frame.pixel(0, 1), aids::kClippedHighlightRgb);
    EXPECT_EQ(frame.pixel(5, 1), grey(66));
}

TEST(LiveViewAids, NoAllocationOnceTheBuffersAreMade) {
    aids::LiveViewAids liveAids;
    liveAids.setSettings(everyAid());
    liveAids.onionSkin().setPicture(solidFrame(64, 36, grey(128)));
    QImage first = busyFrame(320, 180);
    EXPECT_TRUE(liveAids.apply(pixelsOf(first)).empty());
    QImage second = busyFrame(320, 180);
    const aids::FramePixels pixels = pixelsOf(second);
    allocations = 0;
    countingAllocations = true;
    const std::vector<std::string> skipped = liveAids.apply(pixels);
    countingAllocations = false;
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(allocations, 0);
}

TEST(LiveViewAids, NothingOnLeavesTheFrameAsItCame) {
    const QImage before = busyFrame(64, 32);
    QImage frame = before;
    aids::LiveViewAids liveAids;
    EXPECT_TRUE(liveAids.apply(pixelsOf(frame)).empty());
    EXPECT_EQ(frame, before);
}
