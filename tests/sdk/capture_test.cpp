// Shots: the files the image quality asks for, their names and their real content.
#include "sdk_test_support.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

using namespace sdk_test;

namespace {

// Takes pictures with the simulated camera through the SDK calls, using the CameraTest fixture's
// camera, collector and helpers, and checks what the collector receives. Each announced item is
// downloaded into memory and decoded. JPEGs must decode to the expected width, while raw files
// must fail to decode and start with the KRAW tag. Other tests reset the simulation between
// settings to compare pictures, force file names, inject a refused command, change the save target
// and capacity, and set the picture size. They then read the simulation's card and buffer lists to
// see where each shot ended up.
constexpr int32_t kLargeJpegFine = 0x0013FF0F;
constexpr int32_t kSmallJpegNormal = 0x0212FF0F;
constexpr int32_t kKr2Only = 0x0064FF0F;
constexpr int32_t kKr2AndLargeJpeg = 0x00640013;

struct ShotFile {
    std::string name;
    int width; // 0: a raw file that must not decode
};

// One image-quality value and the files a single shot with it must deliver, in the order they are
// announced.
struct QualityCase {
    int32_t quality;
    std::vector<ShotFile> files;
};

class QualityTest : public CameraTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, ShotGivesTheFilesOfTheQualityInOrder) {
    setProperty(KCS_PROP_IMAGE_QUALITY, GetParam().quality);
    const std::vector<ShotFile>& files = GetParam().files;
    // shoot is given the number of deliveries to expect, as with shoot(3) for a shot with two
    // extra items, so a two-file quality waits for both files.
    shoot(files.size());
    ASSERT_EQ(collector.deliveries.size(), files.size());
    for (size_t index = 0; index < files.size(); ++index) {
        const Delivery& delivery = collector.deliveries[index];
        EXPECT_EQ(delivery.fileName, files[index].name);
        Bytes bytes = downloadToMemory(delivery.item);
        // The downloaded length must equal the size announced with the item.
        EXPECT_EQ(bytes.size(), delivery.size);
        std::optional<DecodedImage> image = decodeJpeg(bytes);
        if (files[index].width == 0) {
            EXPECT_FALSE(image.has_value());
            // A raw file cannot be decoded, so it is checked by its size and its four-byte tag
            // instead.
            ASSERT_GE(bytes.size(), 1000000u);
            EXPECT_EQ(std::memcmp(bytes.data(), "KRAW", 4), 0);
        } else {
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(image->width, files[index].width);
        }
    }
    // The simulation's last picture is the last file delivered, so in the raw-plus-JPEG case it is
    // the JPEG.
    EXPECT_EQ(kestrel_sim::lastPictureBytes().size(), collector.deliveries.back().size);
}

INSTANTIATE_TEST_SUITE_P(
    Qualities, QualityTest,
    testing::Values(QualityCase{kLargeJpegFine, {{"KST_0001.JPG", 1920}}},
                    QualityCase{kSmallJpegNormal, {{"KST_0001.JPG", 960}}},
                    QualityCase{kKr2Only, {{"KST_0001.KR2", 0}}},
                    QualityCase{kKr2AndLargeJpeg, {{"KST_0001.KR2", 0}, {"KST_0001.JPG", 1920}}}));

class CaptureTest : public CameraTest {};

TEST_F(CaptureTest, ShotsAreNumberedAndDiffer) {
    shoot();
    shoot();
    EXPECT_EQ(collector.deliveries[0].fileName, "KST_0001.JPG");
    EXPECT_EQ(collector.deliveries[1].fileName, "KST_0002.JPG");
    std::optional<DecodedImage> first = decodeJpeg(downloadToMemory(collector.deliveries[0].item));
    std::optional<DecodedImage> second = decodeJpeg(downloadToMemory(collector.deliveries[1].item));
    ASSERT_TRUE(first && second);
    // Two shots with the same settings still differ in their pixels.
    EXPECT_NE(first->rgb, second->rgb);
}

// The same shot number with another setting: only the setting can make the difference.
TEST_F(CaptureTest, SettingsInForceShowInThePicture) {
    // Each picture starts from a reset simulation, so it has shot number 1 like the others and
    // only the one property set differs. sendShotsToPc is called again after each reset so the
    // shot reaches the collector.
    auto pictureWith = [this](uint32_t id, int32_t value) {
        kestrel_sim::reset();
        sendShotsToPc(camera);
        setProperty(id, value);
        shoot();
        return decodeJpeg(downloadToMemory(collector.deliveries.back().item));
    };
    std::optional<DecodedImage> iso400 = pictureWith(KCS_PROP_ISO, 0x58);
    std::optional<DecodedImage> iso400Again = pictureWith(KCS_PROP_ISO, 0x58);
    std::optional<DecodedImage> iso3200 = pictureWith(KCS_PROP_ISO, 0x70);
    std::optional<DecodedImage> tungsten = pictureWith(KCS_PROP_WHITE_BALANCE, 3);
    ASSERT_TRUE(iso400 && iso400Again && iso3200 && tungsten);
    // The same setting and the same number give the same pixels, so any difference below comes
    // from the setting.
    EXPECT_EQ(iso400->rgb, iso400Again->rgb);
    EXPECT_NE(iso400->rgb, iso3200->rgb);
    EXPECT_NE(iso400->rgb, tungsten->rgb);
}

TEST_F(CaptureTest, HostileNamesReachTheProgramCutTo255) {
    // Names with paths, an empty name, ".." and a 300-character name. The program must receive
    // each one as given, only cut to 255 characters.
    const std::vector<std::string> names = {
        "../../etc/KST_0001.JPG", "/tmp/absolute.JPG", "DCIM/100KSTRL/KST_0001.JPG", "", "..",
        std::string(300, 'A')};
    for (const std::string& name : names) {
        kestrel_sim::setNextFileName(name);
        shoot();
        EXPECT_EQ(collector.deliveries.back().fileName, name.substr(0, 255));
    }
    // The six forced names still used shot numbers 1 to 6, so the next default name is
    // KST_0007.JPG.
    shoot();
    EXPECT_EQ(collector.deliveries.back().fileName, "KST_0007.JPG");
}

TEST_F(CaptureTest, RefusedCommandMakesNothing) {
    // Only the first KcsSendCommand call fails with busy. The shot that follows is named 0001, so
    // the refused call left no file and used no number.
    kestrel_sim::failCall("KcsSendCommand", 1, KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_DEVICE_BUSY);
    shoot();
    EXPECT_EQ(collector.deliveries.size(), 1u);
    EXPECT_EQ(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0001.JPG"});
}

// Where the save target puts a shot, whether the PC hears of it, and what stays in the camera
// once the PC has completed the download and once it has deleted the item.
TEST_F(CaptureTest, SaveTargetDecidesWhereTheShotLives) {
    // card and buffer are the camera's file lists right after the shot. afterCompletion is the
    // card after KcsDownloadComplete, and afterDeletion is the card after KcsDeleteDirectoryItem.
    struct Case {
        int32_t saveTo;
        bool announced;
        std::vector<std::string> card, buffer, afterCompletion, afterDeletion;
    };
    const std::vector<std::string> shot = {"KST_0001.JPG"};
    const std::vector<std::string> none;
    // Camera target: the shot is on the card and never announced. Host target: it is in the buffer
    // only and gone after completion. Target 3: it is on the card and announced, kept on
    // completion and removed by deletion.
    const Case cases[] = {
        {KCS_SAVE_TO_CAMERA, false, shot, none, shot, shot},
        {KCS_SAVE_TO_HOST, true, none, shot, none, none},
        {3, true, shot, none, shot, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveTo);
        kestrel_sim::reset();
        collector.releaseAll();
        setProperty(KCS_PROP_SAVE_TO, c.saveTo);
        // Capacity is set for every case because a shot for the PC is refused without it, as the
        // next test shows.
        ASSERT_EQ(KcsSetCapacity(camera, Capacity{0x7FFFFFFF, 0x1000, 1}), KCS_OK);
        ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
        QCoreApplication::processEvents(); // at time factor 0 an event comes at once
        EXPECT_EQ(collector.deliveries.size(), c.announced ? 1u : 0u);
        EXPECT_EQ(kestrel_sim::cardFileNames(), c.card);
        EXPECT_EQ(kestrel_sim::bufferFileNames(), c.buffer);
        if (!c.announced)
            continue;
        const KcsRef item = collector.deliveries[0].item;
        EXPECT_EQ(downloadToMemory(item), kestrel_sim::lastPictureBytes());
        ASSERT_EQ(KcsDownloadComplete(item), KCS_OK);
        EXPECT_EQ(kestrel_sim::cardFileNames(), c.afterCompletion);
        // Completion empties the buffer in every announced case.
        EXPECT_TRUE(kestrel_sim::bufferFileNames().empty());
        KcsDeleteDirectoryItem(item);
        EXPECT_EQ(kestrel_sim::cardFileNames(), c.afterDeletion);
        // Once deleted, the simulation holds no picture bytes, so a further download of the item
        // fails with a transfer error.
        EXPECT_EQ(kestrel_sim::heldBytes(), 0u);
        KcsRef stream = nullptr;
        ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
        EXPECT_EQ(KcsDownload(item, 1, stream), KCS_ERR_TRANSFER);
        KcsRelease(stream);
    }
}

// The camera takes the PC's capacity with the save target: without it, or after the target
// changed, a shot for the PC is refused and nothing is made.
TEST_F(CaptureTest, ShotForThePcNeedsTheCapacity) {
    const Capacity room{0x7FFFFFFF, 0x1000, 1};
    kestrel_sim::reset();
    // Restarting the SDK and reopening the camera starts from a camera with no capacity set, so
    // the first host shot is refused.
    KcsTerminateSDK();
    ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
    camera = openCamera();
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_HOST);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_COMMAND_REFUSED);
    ASSERT_EQ(KcsSetCapacity(camera, room), KCS_OK);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    // Setting the same target again keeps the capacity. Only a change to the camera target and
    // back drops it, as the refusal two commands later shows.
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_HOST);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_CAMERA);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_HOST);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_COMMAND_REFUSED);
    // Replacing the capacity with one whose first field is 0 also refuses the shot.
    ASSERT_EQ(KcsSetCapacity(camera, Capacity{0, 0x1000, 1}), KCS_OK);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_COMMAND_REFUSED);
    // The three accepted commands left two shots in the buffer and one on the card.
    EXPECT_EQ(kestrel_sim::bufferFileNames().size(), 2u);
    EXPECT_EQ(kestrel_sim::cardFileNames().size(), 1u);
}

class PictureSizeTest : public CameraTest, public testing::WithParamInterface<uint64_t> {};

TEST_P(PictureSizeTest, PicturesHaveExactlyTheSetSizeAndStillDecode) {
    kestrel_sim::setPictureSize(GetParam());
    shoot();
    ASSERT_EQ(collector.deliveries[0].size, GetParam());
    Bytes bytes = downloadToMemory(collector.deliveries[0].item);
    ASSERT_EQ(bytes.size(), GetParam());
    EXPECT_TRUE(decodeJpeg(bytes).has_value());
}

// Sizes below 1 MiB, exactly 1 MiB, 1 MiB plus 65538, an odd size and 100 MB. Each file must be
// exactly that long and still decode.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureSizeTest,
                         testing::Values(uint64_t{3000}, uint64_t{1} << 20,
                                         (uint64_t{1} << 20) + 65537 + 1, uint64_t{7654321},
                                         uint64_t{100000000}));

TEST_F(CaptureTest, RawPicturesTakeTheSetSizeToo) {
    setProperty(KCS_PROP_IMAGE_QUALITY, kKr2Only);
    kestrel_sim::setPictureSize(123457);
    shoot();
    // A raw file takes the set size as well.
    EXPECT_EQ(collector.deliveries[0].size, 123457u);
}

} // namespace
