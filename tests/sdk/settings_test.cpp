// Shooting settings: allowed values, the value in force, writes that the camera refuses, and
// the exposure compensation's light in the pictures.
#include "sdk_test_support.h"

#include <algorithm>
#include <numeric>

using namespace sdk_test;

namespace {

// current is the factory value, count is the number of listed choices, allowed is a different
// listed value the camera takes, and refused is a value it rejects.
struct SettingCase {
    uint32_t property;
    int32_t current;
    size_t count;
    int32_t allowed;
    int32_t refused;
};

class SettingsTest : public CameraTest {
  protected:
    PropertyDesc describe(uint32_t id) {
        PropertyDesc desc{};
        EXPECT_EQ(KcsGetPropertyDesc(camera, id, &desc), KCS_OK);
        return desc;
    }
};

class SettingTest : public SettingsTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, ListsChoicesAndTakesOnlyAllowedValues) {
    const SettingCase& setting = GetParam();
    PropertyDesc desc = describe(setting.property);
    ASSERT_EQ(desc.numElements, static_cast<int32_t>(setting.count));
    const int32_t* end = desc.values + desc.numElements;
    // The factory value must be among the listed choices; only the first numElements entries are
    // searched.
    EXPECT_NE(std::find(std::cbegin(desc.values), end, setting.current), end);
    EXPECT_EQ(property(setting.property), setting.current);
    uint32_t size = 0;
    // Every setting tested here is a 4-byte value.
    ASSERT_EQ(KcsGetPropertySize(camera, setting.property, 0, nullptr, &size), KCS_OK);
    EXPECT_EQ(size, 4u);

    // A refused write must leave the value unchanged. An allowed write must then show both through
    // the SDK and in the simulation's own state.
    int32_t refused = setting.refused;
    EXPECT_EQ(KcsSetPropertyData(camera, setting.property, 0, 4, &refused),
              KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(property(setting.property), setting.current);
    setProperty(setting.property, setting.allowed);
    EXPECT_EQ(property(setting.property), setting.allowed);
    EXPECT_EQ(kestrel_sim::propertyValue(setting.property), setting.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTest,
    testing::Values(SettingCase{KCS_PROP_ISO, 0x58, 21, 0x70, 0x83},
                    SettingCase{KCS_PROP_IMAGE_QUALITY, 0x0013FF0F, 10, 0x00640013, 0x0099FF0F},
                    SettingCase{KCS_PROP_WHITE_BALANCE, 0, 9, 8, 7},
                    SettingCase{KCS_PROP_LIVE_VIEW_AF_MODE, 1, 4, 3, 11},
                    SettingCase{KCS_PROP_EXPOSURE_COMPENSATION, 0, 19, -2, 10}));

TEST_F(SettingsTest, ExposureCompensationListsThirdsFromMinusToPlusThreeEv) {
    PropertyDesc desc = describe(KCS_PROP_EXPOSURE_COMPENSATION);
    std::vector<int32_t> listed(desc.values, desc.values + desc.numElements);
    std::vector<int32_t> thirds(19);
    // Counts from -9 to +9 thirds, which is −3 to +3 EV in 19 values.
    std::iota(thirds.begin(), thirds.end(), -9);
    EXPECT_EQ(listed, thirds);
}

// Mean of the picture's bytes: its brightness.
double meanLevel(const DecodedImage& image) {
    // Averages every channel byte, 0–255, over the whole picture.
    return std::accumulate(image.rgb.begin(), image.rgb.end(), 0.0) /
           static_cast<double>(image.rgb.size());
}

// The same shot number at each compensation: only the compensation makes the difference.
TEST_F(SettingsTest, ExposureCompensationBrightensAndDarkensThePicture) {
    std::vector<double> levels;
    for (int32_t thirds : {-9, -3, 0, 3, 9}) {
        // Reset returns the simulation to its start, so shots go to the PC again only after
        // sendShotsToPc. The collector keeps growing, so back() picks this shot.
        kestrel_sim::reset();
        sendShotsToPc(camera);
        setProperty(KCS_PROP_EXPOSURE_COMPENSATION, thirds);
        shoot();
        std::optional<DecodedImage> picture =
            decodeJpeg(downloadToMemory(collector.deliveries.back().item));
        ASSERT_TRUE(picture.has_value());
        levels.push_back(meanLevel(*picture));
    }
    // Each step must brighten the picture by more than 15%, and −3 to +3 EV together by more than
    // three times.
    for (size_t step = 1; step < levels.size(); ++step)
        EXPECT_GT(levels[step], 1.15 * levels[step - 1]) << "step " << step;
    EXPECT_GT(levels.back(), 3 * levels.front());
}

TEST_F(SettingsTest, ChoicesGivenByATestAreReportedUpToTheRecord) {
    // 130 choices exceed the record's 128 slots, so only values 0 to 127 are reported. The value
    // in force, 500, need not be among the choices.
    std::vector<int32_t> many(130);
    for (size_t index = 0; index < many.size(); ++index)
        many[index] = static_cast<int32_t>(index);
    kestrel_sim::setPropertyChoices(KCS_PROP_WHITE_BALANCE, many, 500);
    PropertyDesc desc = describe(KCS_PROP_WHITE_BALANCE);
    EXPECT_EQ(desc.numElements, 128);
    EXPECT_EQ(desc.values[127], 127);
    EXPECT_EQ(property(KCS_PROP_WHITE_BALANCE), 500);
}

TEST_F(SettingsTest, HostileChoiceCountIsReportedAsGivenWithTheValuesKept) {
    // Negative, zero, just-too-large and very large counts are each reported exactly as given. The
    // values array still holds the two real choices followed by zeros.
    for (int32_t count : {-5, 0, 129, 100000}) {
        SCOPED_TRACE(count);
        kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50}, 0x50);
        kestrel_sim::setReportedChoiceCount(KCS_PROP_ISO, count);
        PropertyDesc desc = describe(KCS_PROP_ISO);
        EXPECT_EQ(desc.numElements, count);
        EXPECT_EQ(desc.values[0], 0x48);
        EXPECT_EQ(desc.values[1], 0x50);
        EXPECT_EQ(desc.values[2], 0);
    }
    kestrel_sim::reset();
    EXPECT_EQ(describe(KCS_PROP_ISO).numElements, 21); // the factory list again
}

TEST_F(SettingsTest, ShortOrMissingDataIsRefused) {
    // Data shorter than 4 bytes and missing data are both refused.
    int16_t small = 0x48;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_ISO, 0, sizeof small, &small),
              KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_ISO, 0, 4, nullptr), KCS_ERR_INVALID_PARAMETER);
    int32_t value = 0;
    // An id the camera does not offer is reported as unavailable. ISO keeps its factory value
    // through all of these.
    EXPECT_EQ(KcsGetPropertyData(camera, 0x9999, 0, 4, &value), KCS_ERR_PROPERTY_UNAVAILABLE);
    EXPECT_EQ(property(KCS_PROP_ISO), 0x58);
}

TEST_F(SettingsTest, SaveToAndOutputDeviceAcceptTheirValues) {
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_HOST);
    EXPECT_EQ(property(KCS_PROP_SAVE_TO), KCS_SAVE_TO_HOST);
    setProperty(KCS_PROP_LIVE_VIEW_OUTPUT, 3);
    EXPECT_EQ(property(KCS_PROP_LIVE_VIEW_OUTPUT), 3);
    // The output property takes 3 but refuses the next value up.
    int32_t outside = 4;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_OUTPUT, 0, 4, &outside),
              KCS_ERR_INVALID_PARAMETER);
}

} // namespace
