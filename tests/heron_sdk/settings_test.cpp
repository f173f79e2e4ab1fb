// Shooting settings: the name lists and their blocks, positions, AF modes and AF area, the
// exposure compensation steps, the battery and camera type, and what the settings do to the
// pictures.
#include "capture_support.h"

#include <algorithm>
#include <numeric>

using namespace heron_test;

namespace {

using SettingsTest = CaptureFixture;

// A name list as read: its CapEnum shape and the block of zero-separated names that the shape
// points into.
struct NameBlock {
    CapEnum shape;
    std::vector<char> block;
};

// Splits the block at each zero. A last name without a terminator still counts, and a trailing
// zero adds no empty name. For example, "100\0200" gives "100" and "200", while "100\0" gives only
// "100".
std::vector<std::string> namesIn(const std::vector<char>& block) {
    std::vector<std::string> names;
    for (auto start = block.begin(); start != block.end();) {
        auto end = std::find(start, block.end(), '\0');
        names.emplace_back(start, end);
        start = end == block.end() ? end : end + 1;
    }
    return names;
}

class NameListTest : public SettingsTest {
  protected:
    // Uses the same two-step read as children(). The count is the block's byte length, so the
    // buffer is that many bytes, prefilled with 'x'.
    NameBlock read(uint32_t capability) {
        NameBlock list{};
        EXPECT_EQ(
            run(source, HMD_CMD_CAP_GET, capability, HMD_DATA_CAP_ENUM_PTR, address(&list.shape)),
            HMD_OK);
        list.block.assign(list.shape.count, 'x');
        list.shape.data = address(list.block.data());
        EXPECT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, capability, HMD_DATA_CAP_ENUM_PTR,
                      address(&list.shape)),
                  HMD_OK);
        return list;
    }
};

TEST_F(NameListTest, FactoryListsFitTheProgramsTables) {
    struct Case {
        uint32_t capability;
        size_t maxNames;
        size_t maxLength;
        uint32_t current;
    };
    // Each case gives the capability, the most names and the longest name the program's tables
    // take, and the factory position.
    const Case cases[] = {{kCapability_Iso, 49, 399, 7},
                          {kCapability_Quality, 49, 399, 2},
                          {kCapability_ImageSize, 3, 29, 0},
                          {kCapability_WhiteBalance, 15, 19, 0}};
    for (const Case& entry : cases) {
        NameBlock list = read(entry.capability);
        EXPECT_EQ(list.shape.elementSize, 1u);
        EXPECT_EQ(list.shape.current, entry.current);
        ASSERT_FALSE(list.block.empty());
        // The block ends in a zero, so namesIn yields no unterminated tail.
        EXPECT_EQ(list.block.back(), '\0');
        std::vector<std::string> names = namesIn(list.block);
        EXPECT_LE(names.size(), entry.maxNames);
        for (const std::string& name : names) {
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), entry.maxLength) << name;
        }
    }
    std::vector<std::string> qualities = namesIn(read(kCapability_Quality).block);
    EXPECT_TRUE(std::any_of(qualities.begin(), qualities.end(), [](const std::string& name) {
        return name.find('+') != std::string::npos;
    }));
    EXPECT_EQ(namesIn(read(kCapability_ImageSize).block)[0], "L 2400x1600");
}

TEST_F(NameListTest, APositionSetsTheSettingAndOnlyNamedPositionsAreTaken) {
    size_t names = namesIn(read(kCapability_WhiteBalance).block).size();
    ASSERT_EQ(setUnsigned(source, kCapability_WhiteBalance, 4), HMD_OK);
    EXPECT_EQ(read(kCapability_WhiteBalance).shape.current, 4u);
    EXPECT_EQ(control().capabilityValue(kCapability_WhiteBalance), 4);
    // Positions run from 0 to names - 1, so the count itself is one past the last position; it is
    // refused and the value stays 4.
    EXPECT_EQ(setUnsigned(source, kCapability_WhiteBalance, static_cast<uint32_t>(names)),
              HMD_ERR_INVALID_PARAMETER);
    EXPECT_EQ(control().capabilityValue(kCapability_WhiteBalance), 4);
}

TEST_F(NameListTest, ABlockAsTheTestGivesIt) {
    // Seven bytes whose last name has no terminator: "100" and "200".
    const std::vector<char> block = {'1', '0', '0', '\0', '2', '0', '0'};
    control().setNameList(kCapability_Iso, block, 1);
    NameBlock list = read(kCapability_Iso);
    // The count is the block's byte length, 7, not the number of names.
    EXPECT_EQ(list.shape.count, 7u);
    EXPECT_EQ(list.shape.current, 1u);
    EXPECT_EQ(list.block, block);
    // Two names make positions 0 and 1 valid and 2 invalid.
    EXPECT_EQ(setUnsigned(source, kCapability_Iso, 1), HMD_OK);
    EXPECT_EQ(setUnsigned(source, kCapability_Iso, 2), HMD_ERR_INVALID_PARAMETER);
    CapEnum shape = list.shape;
    std::vector<char> small(4, 'x');
    // A smaller count limits the copy, and the module reports back no more than the 4 bytes asked
    // for.
    shape.count = 4;
    shape.data = address(small.data());
    ASSERT_EQ(
        run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_Iso, HMD_DATA_CAP_ENUM_PTR, address(&shape)),
        HMD_OK);
    EXPECT_EQ(shape.count, 4u) << "no more than the caller's count";
}

TEST_F(SettingsTest, AfModesAreCodesSetThroughACapEnum) {
    CapEnum modes{};
    ASSERT_EQ(
        run(source, HMD_CMD_CAP_GET, kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, address(&modes)),
        HMD_OK);
    EXPECT_EQ(modes.elementSize, 4u);
    std::vector<uint32_t> codes(modes.count);
    modes.data = address(codes.data());
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR,
                  address(&modes)),
              HMD_OK);
    // The list holds the codes 0, 2 and 4, and setting goes by code, not position: 2 is taken,
    // while 3, which is not in the list, is refused.
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, 2, 4}));
    CapEnum chosen{};
    chosen.current = 2;
    ASSERT_EQ(
        run(source, HMD_CMD_CAP_SET, kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, address(&chosen)),
        HMD_OK);
    EXPECT_EQ(control().capabilityValue(kCapability_AfMode), 2);
    chosen.current = 3;
    EXPECT_EQ(
        run(source, HMD_CMD_CAP_SET, kCapability_AfMode, HMD_DATA_CAP_ENUM_PTR, address(&chosen)),
        HMD_ERR_INVALID_PARAMETER);
    // A plain unsigned value of 1 is refused as well.
    EXPECT_EQ(setUnsigned(source, kCapability_AfMode, 1), HMD_ERR_INVALID_PARAMETER);
}

TEST_F(SettingsTest, OneValueSettings) {
    // The factory AF area is 2.
    EXPECT_EQ(getUnsigned(source, kCapability_AfArea), 2u);
    ASSERT_EQ(setUnsigned(source, kCapability_AfArea, 0), HMD_OK);
    EXPECT_EQ(control().capabilityValue(kCapability_AfArea), 0);
    EXPECT_EQ(getUnsigned(source, kCapability_CameraType), HMD_CAMERA_TYPE_WITH_HEADER);
    // setCameraType changes what the source reports.
    control().setCameraType(3);
    EXPECT_EQ(getUnsigned(source, kCapability_CameraType), 3u);
    EXPECT_EQ(getUnsigned(module, kCapability_ModuleMode), 0u);
    ASSERT_EQ(setUnsigned(module, kCapability_ModuleMode, 1), HMD_OK);
    EXPECT_EQ(getUnsigned(module, kCapability_ModuleMode), 1u);
    // ModuleMode belongs to the module object; a source answers NOT_SUPPORTED.
    EXPECT_EQ(setUnsigned(source, kCapability_ModuleMode, 1), HMD_ERR_NOT_SUPPORTED);
}

TEST_F(SettingsTest, TheBatteryLevelOrMainsPower) {
    // 75 is the factory level, so it is read without being set; -1 is read back as given.
    for (int32_t level : {75, 12, -1}) {
        if (level != 75)
            control().setBatteryLevel(level);
        int32_t read = 0;
        ASSERT_EQ(
            run(source, HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_INT32_PTR, address(&read)),
            HMD_OK);
        EXPECT_EQ(read, level);
    }
}

TEST_F(SettingsTest, TheQualityDecidesTheFilesOfAShot) {
    struct Case {
        uint32_t position;
        std::vector<uint32_t> fileTypes;
    };
    // Positions 0, 3 and 4 give one JPEG, one RAW, and a RAW followed by a JPEG.
    const Case cases[] = {
        {0, {HMD_FILE_JPEG}}, {3, {HMD_FILE_RAW}}, {4, {HMD_FILE_RAW, HMD_FILE_JPEG}}};
    ASSERT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK);
    for (const Case& entry : cases) {
        ASSERT_EQ(setUnsigned(source, kCapability_Quality, entry.position), HMD_OK);
        // Only the items this shot added are compared, found from the count taken before it.
        size_t before = control().items().size();
        shoot(entry.fileTypes.size());
        std::vector<heron_sim::Item> items = control().items();
        std::vector<uint32_t> types;
        for (size_t index = before; index < items.size(); ++index)
            types.push_back(items[index].fileType);
        EXPECT_EQ(types, entry.fileTypes) << entry.position;
    }
}

// Mean blue over mean red of a picture.
double blueOverRed(const DecodedJpeg& image) {
    // Sums channel 0 as red and channel 2 as blue over each RGB triple, and the loop bound drops a
    // trailing partial pixel. max with 1.0 avoids dividing by zero on a picture with no red.
    double red = 0;
    double blue = 0;
    for (size_t pixel = 0; pixel + 2 < image.rgb.size(); pixel += 3) {
        red += image.rgb[pixel];
        blue += image.rgb[pixel + 2];
    }
    return blue / std::max(red, 1.0);
}

TEST_F(SettingsTest, TheWhiteBalanceTintsThePicture) {
    ASSERT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK);
    shoot(1);
    ASSERT_EQ(setUnsigned(source, kCapability_WhiteBalance, 4), HMD_OK); // Tungsten
    shoot(1);
    std::vector<heron_sim::Item> items = control().items();
    std::optional<DecodedJpeg> neutral = decodeJpeg(items[0].bytes);
    std::optional<DecodedJpeg> tungsten = decodeJpeg(items[1].bytes);
    ASSERT_TRUE(neutral && tungsten);
    // Tungsten must raise blue relative to red by more than 30%.
    EXPECT_GT(blueOverRed(*tungsten), 1.3 * blueOverRed(*neutral));
}

TEST_F(SettingsTest, ExposureCompensationIsAListOfThirdsSetByPosition) {
    CapEnum steps{};
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_ExposureCompensation, HMD_DATA_CAP_ENUM_PTR,
                  address(&steps)),
              HMD_OK);
    EXPECT_EQ(steps.elementSize, 4u);
    // The factory position 9 is the middle of the 19 steps.
    EXPECT_EQ(steps.current, 9u);
    std::vector<int32_t> thirds(steps.count);
    steps.data = address(thirds.data());
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET_ARRAY, kCapability_ExposureCompensation,
                  HMD_DATA_CAP_ENUM_PTR, address(&steps)),
              HMD_OK);
    // The steps run from -9 to +9 thirds, so position p means p - 9 thirds; position 13 gives 4.
    std::vector<int32_t> expected(19);
    std::iota(expected.begin(), expected.end(), -9);
    EXPECT_EQ(thirds, expected);
    ASSERT_EQ(setUnsigned(source, kCapability_ExposureCompensation, 13), HMD_OK);
    EXPECT_EQ(control().exposureThirds(), 4);
    EXPECT_EQ(control().capabilityValue(kCapability_ExposureCompensation), 13);
    // 19 is one past the last position, so it is refused and the value stays at 4 thirds.
    EXPECT_EQ(setUnsigned(source, kCapability_ExposureCompensation, 19), HMD_ERR_INVALID_PARAMETER);
    EXPECT_EQ(control().exposureThirds(), 4);
}

double meanLevel(const DecodedJpeg& image) {
    return std::accumulate(image.rgb.begin(), image.rgb.end(), 0.0) /
           static_cast<double>(image.rgb.size());
}

// The same first shot at each compensation: only the compensation makes the difference.
TEST_F(SettingsTest, ExposureCompensationBrightensAndDarkensThePicture) {
    std::vector<double> levels;
    // Positions 0, 6, 9, 12 and 18 are -9, -3, 0, +3 and +9 thirds.
    for (uint32_t position : {0u, 6u, 9u, 12u, 18u}) {
        // The reset before each shot makes every picture the same first shot, with only the
        // compensation changed.
        control().reset();
        ASSERT_EQ(setUnsigned(source, kCapability_ImageSize, 2), HMD_OK);
        ASSERT_EQ(setUnsigned(source, kCapability_ExposureCompensation, position), HMD_OK);
        shoot(1);
        std::optional<DecodedJpeg> picture = decodeJpeg(control().items().back().bytes);
        ASSERT_TRUE(picture.has_value());
        levels.push_back(meanLevel(*picture));
    }
    // Each step up must brighten the picture by more than 15%, and +9 thirds must be over three
    // times as bright as -9.
    for (size_t step = 1; step < levels.size(); ++step)
        EXPECT_GT(levels[step], 1.15 * levels[step - 1]) << "step " << step;
    EXPECT_GT(levels.back(), 3 * levels.front());
}

} // namespace
