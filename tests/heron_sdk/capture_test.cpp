// Shots: the items they make, where they are kept, and what they hold.
#include "capture_support.h"
#include "sim_media/bytes.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

using namespace heron_test;

namespace {

using CaptureTest = CaptureFixture;

// True when text's characters occur as one contiguous run anywhere in bytes, such as the camera
// name and file name written inside a picture.
bool hasText(const std::vector<unsigned char>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// What a block of that length takes: whole pages when it lies on pages of its own.
uint64_t blockSize(uint64_t length) {
    // The page size comes from the running system, so the rounded sizes below follow the machine
    // the test runs on.
    const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const bool ownPages = sim_media::kOwnPages && length >= sim_media::kOwnPagesFrom;
    // With 4096-byte pages, a 3'000'000-byte block on its own pages takes 733 pages, 3'002'368
    // bytes. A length below kOwnPagesFrom, or kOwnPages false, counts as the length itself.
    return ownPages ? (length + page - 1) / page * page : length;
}

TEST_F(CaptureTest, AShotMakesOneJpegItemAnnouncedAndListed) {
    std::vector<uint32_t> made = shoot(1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(events.count(HMD_EVENT_CHILD_ADDED), 1);
    // The last event received carries the new item's id as its second value.
    EXPECT_EQ(events.received.back().second, made[0]);
    std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, made[0]);
    EXPECT_EQ(items[0].kinds, HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL);
    EXPECT_EQ(items[0].fileType, HMD_FILE_JPEG);
    EXPECT_FALSE(items[0].inMemory);
    EXPECT_EQ(jpegSize(items[0].bytes), std::make_pair(2400, 1600));
    EXPECT_TRUE(hasText(items[0].bytes, "Heron H-1 HRN_0001.JPG"));
    EXPECT_EQ(items[0].bytes, control().lastPictureBytes());
    DeviceObject* item = open(source, made[0]);
    // An item's children are its data kinds, listed image first, then thumbnail.
    EXPECT_EQ(children(item),
              (std::vector<uint32_t>{HMD_DATA_KIND_IMAGE, HMD_DATA_KIND_THUMBNAIL}));
    uint32_t kinds = getUnsigned(item, kCapability_DataKinds);
    EXPECT_EQ(kinds, HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL);
}

TEST_F(CaptureTest, ATwoFileQualityWritesARawFileThenAJpeg) {
    ASSERT_EQ(setUnsigned(source, kCapability_Quality, 6), HMD_OK); // RAW+JPEG Fine
    std::vector<uint32_t> made = shoot(2);
    ASSERT_EQ(made.size(), 2u);
    std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fileType, HMD_FILE_RAW);
    EXPECT_EQ(std::memcmp(items[0].bytes.data(), "HRAW", 4), 0);
    EXPECT_FALSE(jpegSize(items[0].bytes).has_value());
    EXPECT_EQ(items[1].fileType, HMD_FILE_JPEG);
    EXPECT_TRUE(jpegSize(items[1].bytes).has_value());
    // The source lists the raw item before the jpeg, the same order that shoot returned.
    EXPECT_EQ(children(source), made) << "oldest first";
}

TEST_F(CaptureTest, WhereTheShotIsKept) {
    struct Case {
        uint32_t capture;
        uint32_t saveTarget;
        bool inMemory;
    };
    // Either the memory save target or the capture-to-memory command keeps the shot in memory.
    // Only a plain capture with the card target leaves it on the card, as the last case shows.
    for (Case entry : {Case{kCapability_Capture, HMD_SAVE_TO_CARD, false},
                       Case{kCapability_Capture, HMD_SAVE_TO_MEMORY, true},
                       Case{kCapability_CaptureToMemory, HMD_SAVE_TO_CARD, true}}) {
        ASSERT_EQ(setUnsigned(source, kCapability_SaveTarget, entry.saveTarget), HMD_OK);
        // The value set through the module is the one the simulated camera holds.
        EXPECT_EQ(control().capabilityValue(kCapability_SaveTarget), entry.saveTarget);
        shoot(1, entry.capture);
        // The capture code is printed in hex to tell which case failed.
        EXPECT_EQ(control().items().back().inMemory, entry.inMemory) << std::hex << entry.capture;
    }
}

TEST_F(CaptureTest, EachShotShowsItsNumberAndTheSettingsInForce) {
    shoot(1);
    ASSERT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK); // S 1200x800
    ASSERT_EQ(setUnsigned(source, kCapability_Iso, 13), HMD_OK);      // 1600
    shoot(1);
    std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 2u);
    // The second picture differs from the first because its size, ISO and file number differ.
    EXPECT_NE(items[0].bytes, items[1].bytes);
    EXPECT_EQ(jpegSize(items[1].bytes), std::make_pair(1200, 800));
    EXPECT_TRUE(hasText(items[1].bytes, "HRN_0002.JPG"));
}

TEST_F(CaptureTest, TheTestDecidesTheSizeAndKindsOfTheNextShots) {
    // The size and kinds set here apply to the shots that follow. A 3'000'000-byte picture is
    // still a parseable JPEG, and the item offers only the thumbnail kind.
    control().setPictureSize(3'000'000);
    control().setNextItemKinds(HMD_DATA_KIND_THUMBNAIL);
    std::vector<uint32_t> made = shoot(1);
    std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].bytes.size(), 3'000'000u);
    EXPECT_TRUE(jpegSize(items[0].bytes).has_value());
    EXPECT_EQ(items[0].kinds, HMD_DATA_KIND_THUMBNAIL);
    EXPECT_EQ(children(open(source, made[0])), std::vector<uint32_t>{HMD_DATA_KIND_THUMBNAIL});
}

TEST_F(CaptureTest, ACameraThatNeverReportsThePicture) {
    // Since no item appears, shoot would wait in vain, so the capture is run directly and polled a
    // fixed three times.
    control().setShotsCreateNoItem(true);
    ASSERT_EQ(run(source, HMD_CMD_CAP_START, kCapability_Capture), HMD_OK);
    for (int extra = 0; extra < 3; ++extra)
        EXPECT_EQ(poll(source), HMD_OK);
    EXPECT_TRUE(children(source).empty());
    EXPECT_EQ(events.count(HMD_EVENT_CHILD_ADDED), 0);
}

TEST_F(CaptureTest, RemovingAnItemDeletesItAndReportsTheRemoval) {
    std::vector<uint32_t> made = shoot(1);
    DeviceObject* item = open(source, made[0]);
    // Removal is a command on the item object itself. The camera's list is empty at once, while
    // the removal event comes at a later poll.
    ASSERT_EQ(run(item, HMD_CMD_CAP_START, kCapability_Remove), HMD_OK);
    EXPECT_TRUE(control().items().empty());
    ASSERT_TRUE(pollUntil(source, [&] { return events.count(HMD_EVENT_CHILD_REMOVED) == 1; }));
    EXPECT_EQ(events.received.back().second, made[0]);
    uint32_t kinds = 0;
    // The item object stays open, but a get through it now answers invalid object.
    EXPECT_EQ(send(item, HMD_CMD_CAP_GET, kCapability_DataKinds, HMD_DATA_UINT32_PTR,
                   address(&kinds), nullptr),
              HMD_ERR_INVALID_OBJECT);
    EXPECT_EQ(run(item, HMD_CMD_CAP_SET, kCapability_EventProc, HMD_DATA_NONE, 0), HMD_OK)
        << "an open object of a removed item still clears its procedures";
}

// An item's file and its shot's thumbnail take memory that is counted while the camera keeps
// the item and given back when the item is removed; the camera's last picture stays until the
// next shot. A shot first, so that the camera's rendering buffers have grown and its last
// picture is a small one.
TEST_F(CaptureTest, AnItemsMemoryIsCountedUntilItIsRemoved) {
    constexpr uint64_t kPicture = 3'000'000;
    constexpr uint64_t kSmallPicture = 3000;
    control().setPictureSize(kSmallPicture);
    std::vector<uint32_t> made = shoot(1);
    ASSERT_EQ(run(open(source, made[0]), HMD_CMD_CAP_START, kCapability_Remove), HMD_OK);
    // The baseline is taken after a small shot and its removal, so only a small last picture is
    // counted in it.
    const uint64_t before = control().memoryHeld();
    // This is the extra memory that a large last picture takes over a small one, each rounded as
    // blockSize says.
    const uint64_t largeForSmall = blockSize(kPicture) - blockSize(kSmallPicture);
    control().setPictureSize(kPicture);
    made = shoot(1);
    // While the item is kept, its file and thumbnail add more than the larger last picture alone.
    EXPECT_GT(control().memoryHeld() - before, largeForSmall) << "the file and a thumbnail";
    ASSERT_EQ(run(open(source, made[0]), HMD_CMD_CAP_START, kCapability_Remove), HMD_OK);
    // After the removal, only the larger last picture remains above the baseline.
    EXPECT_EQ(control().memoryHeld() - before, largeForSmall) << "the last picture";
    control().setPictureSize(kSmallPicture);
    // A small shot replaces the large last picture, so after its removal the count is back at the
    // baseline.
    made = shoot(1);
    ASSERT_EQ(run(open(source, made[0]), HMD_CMD_CAP_START, kCapability_Remove), HMD_OK);
    EXPECT_EQ(control().memoryHeld(), before) << "the next shot's small picture only";
}

} // namespace
