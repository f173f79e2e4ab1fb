/*
 * Tests the tables that turn Kestrel setting values into texts, and the driver's listing and
 * setting of ISO, white balance, AF mode and image quality. A list call reads the property
 * description into a count, fixed-width name rows and a one-based current position. A set call
 * takes a zero-based position in that list and writes the listed value. Choices past the tables'
 * capacity are cut, and a failed description leaves the previous list as it was.
 */
#include "kestrel/kestrel_setting_names.h"
#include "kestrel_fixture.h"

#include <algorithm>
#include <cstring>

TEST(KestrelSettingNames, QualityTexts) {
    struct Case {
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0x0013FF0F, "Large JPEG Fine"},
        {0x00640013, "Large KR2 Loseless + Large JPEG Fine"},
        {0x0112FF0F, "Medium JPEG Normal"},
        {0x0E15FF0F, "Small1 JPEG Superfine"},
        {0x0313FF0F, " JPEG Fine"}, // size 3 has no name: its space stays
        {0x0000FF0F, "Large  "},    // format and compression 0 have no names
        {0x13F0FF0F, "  "},         // size 19 and format 15 are beyond the tables
        {0x00640112, "Large KR2 Loseless + Medium JPEG Normal"},
        {0x00641300, "Large KR2 Loseless +   "}, // second size 19: beyond the table
    };
    // Each name is built from its parts with their separating spaces. A part with no name adds
    // empty text but keeps its spaces, as the expected strings show.
    for (const Case& c : cases)
        EXPECT_EQ(qualityName(c.value), c.text) << std::hex << c.value;
}

TEST(KestrelSettingNames, TablesAnswerEveryValue) {
    // Values outside or between the ISO entries give "N/A". White balance and AF mode give empty
    // text for the same case, including negative values.
    EXPECT_STREQ(isoName(0x58), "400");
    EXPECT_STREQ(isoName(0x00), "Auto");
    EXPECT_STREQ(isoName(0x83), "N/A");
    EXPECT_STREQ(isoName(-1), "N/A");
    EXPECT_STREQ(whiteBalanceName(7), "");
    EXPECT_STREQ(whiteBalanceName(23), "AwbWhite");
    EXPECT_STREQ(whiteBalanceName(25), "");
    EXPECT_STREQ(whiteBalanceName(-3), "");
    EXPECT_STREQ(afModeName(10), "Spot");
    EXPECT_STREQ(afModeName(11), "");
}

TEST_F(KestrelTest, ListsShowChoicesAndOneBasedCurrent) {
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x00, 0x48, 0x83, 0x58}, 0x58);
    kestrel_sim::setPropertyChoices(KCS_PROP_WHITE_BALANCE, {0, 7, 8}, 0);
    kestrel_sim::setPropertyChoices(KCS_PROP_LIVE_VIEW_AF_MODE, {1, 2, 40}, 2);
    auto camera = openCamera();
    camera->listIso();
    camera->listWhiteBalance();
    camera->listAfMode();

    EXPECT_EQ(camera->isoCount, 4);
    // Current positions are one-based: 0x58 is the fourth choice, so 4. White balance 0 is the
    // first, so 1, and 0 means none.
    EXPECT_EQ(camera->isoCurrent, 4);
    EXPECT_STREQ(camera->isoNames[0], "Auto");
    EXPECT_STREQ(camera->isoNames[2], "N/A");
    EXPECT_EQ(camera->whiteBalanceCount, 3);
    EXPECT_EQ(camera->whiteBalanceCurrent, 1); // current value at position 0
    // Values without names keep an empty entry, so name positions match the choice positions.
    EXPECT_STREQ(whiteBalanceNamePtrs[1], ""); // kept, so positions stay aligned
    EXPECT_STREQ(whiteBalanceNamePtrs[2], "Shade");
    EXPECT_EQ(camera->afModeCurrent, 2);
    EXPECT_STREQ(afModeNamePtrs[2], "");
}

TEST_F(KestrelTest, QualityListWritesEachValueToTheDebugOutput) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {0x0013FF0F, 0x00640013}, 0x00640013);
    auto camera = openCamera();
    camera->listQuality();
    // Each choice is written as its index, " : " and its hex value with no separator, so the next
    // index follows the value directly.
    EXPECT_EQ(output.debugText(), "0 : 13ff0f1 : 640013");
    EXPECT_EQ(camera->qualityCurrent, 2);
    // Quality names are rows of kSettingNameLength characters, so this offset is the second
    // choice's name.
    EXPECT_STREQ(camera->getQualityNames() + kSettingNameLength,
                 "Large KR2 Loseless + Large JPEG Fine");
}

TEST_F(KestrelTest, CountsAboveTheTablesAreCut) {
    std::vector<int32_t> many(128);
    for (int i = 0; i < 128; ++i)
        many[i] = i % 20;
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, many, 0x48);
    kestrel_sim::setPropertyChoices(KCS_PROP_WHITE_BALANCE, many, 19);
    kestrel_sim::setPropertyChoices(KCS_PROP_LIVE_VIEW_AF_MODE, many, 5);
    auto camera = openCamera();
    camera->listIso();
    camera->listWhiteBalance();
    camera->listAfMode();
    // 128 choices are cut to each table's slot count. The current position is searched only among
    // the kept choices, so white balance 19 is found at position 19 and reported as 20.
    EXPECT_EQ(camera->isoCount, kSettingNameCount);
    EXPECT_EQ(camera->whiteBalanceCount, kWhiteBalanceNameSlots);
    EXPECT_EQ(camera->afModeCount, kAfModeNameSlots);
    EXPECT_EQ(camera->whiteBalanceCurrent, 20); // value 19 at position 19 (position 39 is cut)
}

TEST_F(KestrelTest, CurrentValueNotAmongTheChoicesSelectsNothing) {
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50}, 0x60);
    auto camera = openCamera();
    camera->isoCurrent = 7; // left over from an earlier list
    camera->listIso();
    // A current value missing from the choices resets the stale 7 to 0.
    EXPECT_EQ(camera->isoCurrent, 0);
}

TEST_F(KestrelTest, FailedDescriptionKeepsThePreviousChoices) {
    kestrel_sim::setPropertyChoices(KCS_PROP_WHITE_BALANCE, {0, 1}, 1);
    auto camera = openCamera();
    camera->listWhiteBalance();
    kestrel_sim::failCall("KcsGetPropertyDesc", 1, KCS_ERR_INTERNAL);
    camera->listWhiteBalance();
    // The failure is reported, and the count and current from the previous successful list stay.
    EXPECT_EQ(output.debugText(), "error at KcsGetPropertyDesc WhiteBalance\n");
    EXPECT_EQ(camera->whiteBalanceCount, 2);
    EXPECT_EQ(camera->whiteBalanceCurrent, 2);
}

TEST_F(KestrelTest, OversizedCurrentValueNeverWritesPastTheValue) {
    kestrel_sim::setPropertySize(KCS_PROP_ISO, 64);
    auto camera = openCamera();
    camera->listIso(); // the sanitizer build catches a write past the 4-byte value
    const auto reads = callsOf("KcsGetPropertyData");
    ASSERT_EQ(reads.size(), 1u);
    // The property reports 64 bytes, but the driver reads only the 4-byte value.
    EXPECT_EQ(reads[0].args[3], 4);
}

TEST_F(KestrelTest, SetWritesTheListedValueAndRefusesPositionsOutsideTheList) {
    kestrel_sim::setPropertyChoices(KCS_PROP_ISO, {0x48, 0x50, 0x58}, 0x48);
    auto camera = openCamera();
    camera->listIso();
    // Positions here are zero-based: 2 selects 0x58, the third choice.
    EXPECT_EQ(camera->setIso(2), KCS_OK);
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_ISO), 0x58);

    kestrel_sim::clearCallLog();
    // -1, the count 3 and 1000 fall outside the list; they are refused before any SDK call, and
    // the value stays 0x58.
    for (int32_t position : {-1, 3, 1000})
        EXPECT_NE(camera->setIso(position), KCS_OK) << position;
    EXPECT_TRUE(kestrel_sim::callLog().empty());
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_ISO), 0x58);
}

TEST_F(KestrelTest, CameraRefusingAValueIsOnlyRecorded) {
    kestrel_sim::setPropertyChoices(KCS_PROP_LIVE_VIEW_AF_MODE, {1, 2}, 1);
    auto camera = openCamera();
    camera->listAfMode();
    kestrel_sim::failCallWith("KcsSetPropertyData", KCS_PROP_LIVE_VIEW_AF_MODE,
                              KCS_ERR_INVALID_PARAMETER);
    // The refusal is returned and stored in lastResult, and the camera's value stays 1.
    EXPECT_EQ(camera->setAfMode(1), KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(camera->lastResult, KCS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_LIVE_VIEW_AF_MODE), 1);
}
