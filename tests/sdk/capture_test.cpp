// Shots: the files the image quality asks for, their names and their real content.
#include "sdk_test_support.h"

#include <algorithm>
#include <cstring>

using namespace sdk_test;

namespace {

constexpr int32_t kLargeJpegFine = 0x0013FF0F;
constexpr int32_t kSmallJpegNormal = 0x0212FF0F;
constexpr int32_t kKr2Only = 0x0064FF0F;
constexpr int32_t kKr2AndLargeJpeg = 0x00640013;

struct ShotFile {
    std::string name;
    int width; // 0: a raw file that must not decode
};

struct QualityCase {
    int32_t quality;
    std::vector<ShotFile> files;
};

class QualityTest : public CameraTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, ShotGivesTheFilesOfTheQualityInOrder) {
    setProperty(KCS_PROP_IMAGE_QUALITY, GetParam().quality);
    const std::vector<ShotFile>& files = GetParam().files;
    shoot(files.size());
    ASSERT_EQ(collector.deliveries.size(), files.size());
    for (size_t index = 0; index < files.size(); ++index) {
        const Delivery& delivery = collector.deliveries[index];
        EXPECT_EQ(delivery.fileName, files[index].name);
        Bytes bytes = downloadToMemory(delivery.item);
        EXPECT_EQ(bytes.size(), delivery.size);
        std::optional<DecodedImage> image = decodeJpeg(bytes);
        if (files[index].width == 0) {
            EXPECT_FALSE(image.has_value());
            ASSERT_GE(bytes.size(), 1000000u);
            EXPECT_EQ(std::memcmp(bytes.data(), "KRAW", 4), 0);
        } else {
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(image->width, files[index].width);
        }
    }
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
    EXPECT_NE(first->rgb, second->rgb);
}

// The same shot number with another setting: only the setting can make the difference.
TEST_F(CaptureTest, SettingsInForceShowInThePicture) {
    auto pictureWith = [this](uint32_t id, int32_t value) {
        kestrel_sim::reset();
        setProperty(id, value);
        shoot();
        return decodeJpeg(downloadToMemory(collector.deliveries.back().item));
    };
    std::optional<DecodedImage> iso400 = pictureWith(KCS_PROP_ISO, 0x58);
    std::optional<DecodedImage> iso400Again = pictureWith(KCS_PROP_ISO, 0x58);
    std::optional<DecodedImage> iso3200 = pictureWith(KCS_PROP_ISO, 0x70);
    std::optional<DecodedImage> tungsten = pictureWith(KCS_PROP_WHITE_BALANCE, 3);
    ASSERT_TRUE(iso400 && iso400Again && iso3200 && tungsten);
    EXPECT_EQ(iso400->rgb, iso400Again->rgb);
    EXPECT_NE(iso400->rgb, iso3200->rgb);
    EXPECT_NE(iso400->rgb, tungsten->rgb);
}

TEST_F(CaptureTest, HostileNamesReachTheProgramCutTo255) {
    const std::vector<std::string> names = {
        "../../etc/KST_0001.JPG", "/tmp/absolute.JPG", "DCIM/100KSTRL/KST_0001.JPG", "", "..",
        std::string(300, 'A')};
    for (const std::string& name : names) {
        kestrel_sim::setNextFileName(name);
        shoot();
        EXPECT_EQ(collector.deliveries.back().fileName, name.substr(0, 255));
    }
    shoot();
    EXPECT_EQ(collector.deliveries.back().fileName, "KST_0007.JPG");
}

TEST_F(CaptureTest, RefusedCommandMakesNothing) {
    kestrel_sim::failCall("KcsSendCommand", 1, KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_DEVICE_BUSY);
    shoot();
    EXPECT_EQ(collector.deliveries.size(), 1u);
    EXPECT_EQ(kestrel_sim::cardFileNames(), std::vector<std::string>{"KST_0001.JPG"});
}

TEST_F(CaptureTest, CardKeepsItemsUntilDeleted) {
    setProperty(KCS_PROP_IMAGE_QUALITY, kKr2AndLargeJpeg);
    shoot(2);
    EXPECT_EQ(kestrel_sim::cardFileNames(),
              (std::vector<std::string>{"KST_0001.KR2", "KST_0001.JPG"}));
    EXPECT_EQ(kestrel_sim::cardFileBytes("KST_0001.JPG"), kestrel_sim::lastPictureBytes());
    ASSERT_EQ(KcsDeleteDirectoryItem(collector.deliveries[0].item), KCS_OK);
    EXPECT_EQ(kestrel_sim::cardFileNames(), std::vector<std::string>{"KST_0001.JPG"});
    EXPECT_EQ(KcsDeleteDirectoryItem(collector.deliveries[0].item), KCS_ERR_INVALID_PARAMETER);
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    EXPECT_EQ(KcsDownload(collector.deliveries[0].item, 1, stream), KCS_ERR_TRANSFER);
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

INSTANTIATE_TEST_SUITE_P(Sizes, PictureSizeTest,
                         testing::Values(uint64_t{3000}, uint64_t{1} << 20,
                                         (uint64_t{1} << 20) + 65537 + 1, uint64_t{7654321},
                                         uint64_t{100000000}));

TEST_F(CaptureTest, RawPicturesTakeTheSetSizeToo) {
    setProperty(KCS_PROP_IMAGE_QUALITY, kKr2Only);
    kestrel_sim::setPictureSize(123457);
    shoot();
    EXPECT_EQ(collector.deliveries[0].size, 123457u);
}

} // namespace
