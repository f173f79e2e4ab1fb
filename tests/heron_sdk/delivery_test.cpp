// Transfers: the pieces the data procedure receives, their forms, the remove flag, progress,
// and what the data procedure's answers do.
#include "capture_support.h"

#include <numeric>

using namespace heron_test;

namespace {

class DeliveryTest : public CaptureFixture {
  protected:
    // A shot at the small image size, kept where the save target says.
    uint32_t smallShot(uint32_t saveTarget = HMD_SAVE_TO_CARD) {
        EXPECT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK);
        EXPECT_EQ(setUnsigned(source, kCapability_SaveTarget, saveTarget), HMD_OK);
        std::vector<uint32_t> made = shoot(1);
        // Returns 0 when shoot found no new item.
        return made.empty() ? 0 : made.front();
    }
};

TEST_F(DeliveryTest, EveryPieceArrivesBeforeTheCompletionWithProgressToTheTotal) {
    // A 1'500'000-byte picture is delivered in more than one piece.
    control().setPictureSize(1'500'000);
    uint32_t item = smallShot();
    Pieces pieces;
    ASSERT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_OK);
    ASSERT_GT(pieces.infos.size(), 1u);
    // Every piece arrived before the transfer's completion, so no completion was counted before a
    // piece.
    EXPECT_EQ(pieces.completionsBefore, 0);
    uint32_t offset = 0;
    for (const PieceInfo& info : pieces.infos) {
        EXPECT_EQ(info.kindFlags, HMD_INFO_FILE_DATA | HMD_INFO_IMAGE);
        EXPECT_EQ(info.fileType, HMD_FILE_JPEG);
        EXPECT_EQ(info.total, 1'500'000u);
        // Pieces are contiguous: each starts where the previous one ended, and their lengths sum
        // to the 1'500'000 total.
        EXPECT_EQ(info.start, offset);
        EXPECT_EQ(info.fileRemoved, 0u);
        offset += info.length;
    }
    EXPECT_EQ(offset, 1'500'000u);
    EXPECT_EQ(pieces.bytes, control().items()[0].bytes);
    // There is one progress report per piece; the reports never go back and end at total over
    // total.
    ASSERT_EQ(pieces.progress.size(), pieces.infos.size());
    EXPECT_EQ(pieces.progress.back(), std::make_pair(1'500'000u, 1'500'000u));
    EXPECT_TRUE(std::is_sorted(pieces.progress.begin(), pieces.progress.end()));
    EXPECT_EQ(control().items().size(), 1u) << "a picture on the card stays there";
}

TEST_F(DeliveryTest, APictureInTheCamerasMemoryCarriesTheRemoveFlagAndIsGoneAfterwards) {
    uint32_t item = smallShot(HMD_SAVE_TO_MEMORY);
    std::vector<unsigned char> picture = control().items()[0].bytes;
    Pieces pieces;
    ASSERT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_OK);
    // A picture kept in memory marks every piece as removed. It is gone from the camera and from
    // the source's children once the transfer ends.
    for (const PieceInfo& info : pieces.infos)
        EXPECT_EQ(info.fileRemoved, 1u);
    EXPECT_EQ(pieces.bytes, picture);
    EXPECT_TRUE(control().items().empty());
    EXPECT_TRUE(children(source).empty());
    // The removal event comes at a later poll.
    ASSERT_TRUE(pollUntil(source, [&] { return events.count(HMD_EVENT_CHILD_REMOVED) == 1; }));
    EXPECT_EQ(events.received.back().second, item);
}

TEST_F(DeliveryTest, PiecesAsTheTestShapesThem) {
    struct Case {
        std::vector<uint32_t> sizes;
        uint32_t overrun;
        std::vector<uint32_t> lengths;
    };
    const std::vector<unsigned char> file(2500, 0x5A);
    // For the 2500-byte file, pieces of 1000 give 1000, 1000 and the remaining 500. Sizes 100 then
    // 2000 give 100, 2000 and a last 400. An overrun of 16 makes the last piece 516. A size of
    // 4000 sends the whole file as one 2500-byte piece.
    const Case cases[] = {
        {{1000}, 0, {1000, 1000, 500}},
        {{100, 2000}, 0, {100, 2000, 400}},
        {{1000}, 16, {1000, 1000, 516}},
        {{4000}, 0, {2500}},
    };
    for (const Case& entry : cases) {
        heron_sim::DeliveryShape shape;
        shape.pieces = entry.sizes;
        shape.overrun = entry.overrun;
        control().setDeliveryShape(shape);
        uint32_t item = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, file);
        Pieces pieces;
        ASSERT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_OK);
        std::vector<uint32_t> lengths;
        for (const PieceInfo& info : pieces.infos) {
            lengths.push_back(info.length);
            EXPECT_EQ(info.total, 2500u);
        }
        EXPECT_EQ(lengths, entry.lengths);
        // The first 2500 bytes delivered are the file; an overrun only appends bytes after it.
        EXPECT_TRUE(std::equal(file.begin(), file.end(), pieces.bytes.begin()));
        EXPECT_EQ(pieces.bytes.size(), 2500u + entry.overrun);
    }
}

TEST_F(DeliveryTest, FlagsAndFileTypeAsTheTestGivesThem) {
    heron_sim::DeliveryShape shape;
    shape.kindFlags = HMD_INFO_FILE_DATA;
    // The shape's flags and file type are reported in place of the item's own.
    shape.fileType = 3;
    control().setDeliveryShape(shape);
    uint32_t item = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {1, 2, 3});
    Pieces pieces;
    ASSERT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_OK);
    ASSERT_EQ(pieces.infos.size(), 1u);
    EXPECT_EQ(pieces.infos[0].kindFlags, HMD_INFO_FILE_DATA);
    EXPECT_EQ(pieces.infos[0].fileType, 3u);
}

TEST_F(DeliveryTest, TheImageDataFormSendsRowsOfPixels) {
    struct Case {
        uint32_t bytesPerRow;
        uint32_t rows;
    };
    // With bytes per row 0, the camera's 3600 bytes per row give the small picture 800 rows. The
    // same 2'880'000 bytes at 1000 per row make 2880 rows.
    for (Case entry : {Case{0, 800}, Case{1000, 2880}}) {
        heron_sim::DeliveryShape shape;
        shape.imageRows = true;
        shape.bytesPerRow = entry.bytesPerRow;
        control().setDeliveryShape(shape);
        uint32_t item = smallShot();
        Pieces pieces;
        ASSERT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_OK);
        ASSERT_FALSE(pieces.infos.empty());
        uint32_t rows = 0;
        for (const PieceInfo& info : pieces.infos) {
            EXPECT_EQ(info.kindFlags, HMD_INFO_IMAGE);
            EXPECT_EQ(info.total, entry.rows);
            EXPECT_EQ(info.bytesPerRow, entry.bytesPerRow != 0 ? entry.bytesPerRow : 3600u);
            rows += info.rows;
        }
        EXPECT_EQ(rows, entry.rows);
        // The bytes delivered equal the summed rows times the bytes per row.
        EXPECT_EQ(pieces.bytes.size(), size_t{rows} * pieces.infos[0].bytesPerRow);
    }
}

TEST_F(DeliveryTest, TheThumbnailIsASmallJpegWithoutTheRemoveFlag) {
    uint32_t item = smallShot(HMD_SAVE_TO_MEMORY);
    Pieces pieces;
    ASSERT_EQ(transfer(item, HMD_DATA_KIND_THUMBNAIL, pieces), HMD_OK);
    ASSERT_FALSE(pieces.infos.empty());
    EXPECT_EQ(pieces.infos[0].kindFlags, HMD_INFO_FILE_DATA | HMD_INFO_THUMBNAIL);
    EXPECT_EQ(pieces.infos[0].fileRemoved, 0u);
    // A memory-kept shot's thumbnail is a 160x106 JPEG, and fetching it neither flags nor removes
    // the item.
    EXPECT_EQ(jpegSize(pieces.bytes), std::make_pair(160, 106));
    EXPECT_EQ(control().items().size(), 1u);
}

TEST_F(DeliveryTest, ADataProcedureAnswerOtherThanZeroEndsTheDelivery) {
    heron_sim::DeliveryShape shape;
    // 100-byte pieces would split the 1000-byte file into ten, but the data procedure's second
    // answer ends the delivery after two.
    shape.pieces = {100};
    control().setDeliveryShape(shape);
    uint32_t item = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, true,
                                      std::vector<unsigned char>(1000));
    Pieces pieces;
    pieces.answers = {HMD_OK, HMD_ERR_FILE_CREATE};
    // The transfer's completion carries the data procedure's error.
    EXPECT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_ERR_FILE_CREATE);
    EXPECT_EQ(pieces.infos.size(), 2u);
    EXPECT_EQ(control().dataProcAnswers(), (std::vector<int32_t>{HMD_OK, HMD_ERR_FILE_CREATE}));
    EXPECT_EQ(control().items().size(), 1u) << "an undelivered picture stays on the camera";
}

TEST_F(DeliveryTest, ATransferNeedsADataProcedureAndAnImage) {
    uint32_t item = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {1});
    DeviceObject* data = open(open(source, item), HMD_DATA_KIND_IMAGE);
    Completion completion;
    // With no data procedure registered, the start is refused as an invalid parameter.
    EXPECT_EQ(send(data, HMD_CMD_CAP_START, kCapability_Transfer, HMD_DATA_NONE, 0, &completion),
              HMD_ERR_INVALID_PARAMETER);
    // A single injected refusal of the start makes transfer return that answer without delivering
    // any piece.
    control().failCommand(HMD_CMD_CAP_START, kCapability_Transfer, false, HMD_START_REFUSED, 1);
    Pieces pieces;
    EXPECT_EQ(transfer(item, HMD_DATA_KIND_IMAGE, pieces), HMD_START_REFUSED);
    EXPECT_TRUE(pieces.infos.empty());
}

} // namespace
