// The stand-ins' byte blocks: a block of a page or more lies on pages of its own, outside the
// heap, and every block is counted while it lives.
#include "sim_media/bytes.h"
#include "sim_media/rgb_image.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

long long heapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

size_t pagesFor(size_t length) {
    return (length + kPage - 1) / kPage * kPage;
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

TEST(BlockMemory, PixelsOfAPictureAreCountedUntilItIsGone) {
    const size_t counted = sim_media::blockBytesInUse();
    {
        const sim_media::RgbImage picture(2400, 1600);
        EXPECT_EQ(sim_media::blockBytesInUse() - counted,
                  sim_media::kOwnPages ? pagesFor(2400 * 1600 * 3) : 2400 * 1600 * 3);
    }
    EXPECT_EQ(sim_media::blockBytesInUse(), counted);
}

} // namespace
