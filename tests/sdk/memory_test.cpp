// The memory the camera's files take in the program's process: counted while the camera keeps
// them, on pages of their own outside the heap, and given back when they leave the camera.
#include "sdk_test_support.h"
#include "sim_media/bytes.h"

#include <malloc.h>
#include <unistd.h>

using namespace sdk_test;

namespace {

class MemoryTest : public CameraTest {
  protected:
    // Takes a picture and deletes it from the card.
    void shootAndDelete();
};

constexpr int32_t kSaveToCardAndPc = 3;

// What a block of that length takes: whole pages when it lies on pages of its own.
uint64_t blockSize(uint64_t length) {
    const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const bool ownPages = sim_media::kOwnPages && length >= sim_media::kOwnPagesFrom;
    return ownPages ? (length + page - 1) / page * page : length;
}

// What the heap has handed out, its large blocks (mapped by malloc on their own) included.
long long heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
}

void MemoryTest::shootAndDelete() {
    shoot();
    ASSERT_EQ(KcsDeleteDirectoryItem(collector.deliveries[0].item), KCS_OK);
    collector.releaseAll();
}

// A shot first, so that the camera's rendering buffers have grown and its last picture is a
// small one; then a large picture on the card until it is deleted, and the last picture until
// the next shot.
TEST_F(MemoryTest, APictureOnTheCardIsCountedUntilItLeavesTheCamera) {
    constexpr uint64_t kPicture = 8'000'000;
    constexpr uint64_t kSmallPicture = 3000;
    setProperty(KCS_PROP_SAVE_TO, kSaveToCardAndPc);
    ASSERT_EQ(KcsSetCapacity(camera, Capacity{0x7FFFFFFF, 0x1000, 1}), KCS_OK);
    kestrel_sim::setPictureSize(kSmallPicture);
    shootAndDelete();
    const uint64_t before = kestrel_sim::memoryHeld();
    const long long heap = heapInUse();
    const uint64_t largeForSmall = blockSize(kPicture) - blockSize(kSmallPicture);
    kestrel_sim::setPictureSize(kPicture);
    shoot();
    EXPECT_EQ(kestrel_sim::memoryHeld() - before, largeForSmall)
        << "the card's file, which is the camera's last picture too";
    if (sim_media::kOwnPages) {
        EXPECT_LT(heapInUse() - heap, static_cast<long long>(kPicture / 2)) << "not in the heap";
    }
    ASSERT_EQ(KcsDeleteDirectoryItem(collector.deliveries[0].item), KCS_OK);
    collector.releaseAll();
    EXPECT_EQ(kestrel_sim::memoryHeld() - before, largeForSmall) << "the last picture";
    kestrel_sim::setPictureSize(kSmallPicture);
    shootAndDelete();
    EXPECT_EQ(kestrel_sim::memoryHeld(), before) << "the next shot's small picture only";
}

} // namespace
