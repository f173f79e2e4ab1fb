// Heron shooting settings: the name lists, the AF modes and area, setting a position, battery.
#include "heron/heron_tables.h"
#include "heron_fixture.h"

#include <cstring>

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

// Copies every byte of the string, embedded NULs included, into the vector that setNameList takes.
// The callers build their strings with the s suffix so the NULs survive.
std::vector<char> block(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST_F(HeronTest, NameListsFromBlocksOfTexts) {
    using namespace std::string_literals;
    auto camera = openCamera();
    // Three NUL-terminated names with a current value of 1. The driver stores isoCurrent as 2 and
    // prints positions from 1, so " 2. 200" names the second entry.
    sim().setNameList(kCapability_Iso, block("100\0" "200\0" "400\0"s), 1);
    camera->listIso();
    EXPECT_EQ(camera->isoCount, 3);
    EXPECT_STREQ(camera->isoNames[0], "100");
    EXPECT_STREQ(camera->isoNames[2], "400");
    EXPECT_EQ(camera->isoCurrent, 2);
    EXPECT_THAT(output.debugWrites(), Contains(" 2. 200\n"));
    EXPECT_THAT(output.debugWrites(), Contains("Current Setting: 2\n"));

    // An empty block gives a count of 0, and a current value of 0 still comes back as position 1.
    sim().setNameList(kCapability_Iso, {}, 0);
    camera->listIso();
    EXPECT_EQ(camera->isoCount, 0);
    EXPECT_EQ(camera->isoCurrent, 1);

    // The last name, "Daylight", has no terminating NUL yet is still read as a second entry.
    // White-balance names land in the global heronWhiteBalanceNames table, not in the camera.
    sim().setNameList(kCapability_WhiteBalance, block("Auto\0" "Daylight"s), 0);
    camera->listWhiteBalance();
    EXPECT_EQ(camera->whiteBalanceCount, 2);
    EXPECT_STREQ(heronWhiteBalanceNames[1], "Daylight");
}

TEST_F(HeronTest, NameListsAreCutToTheirTables) {
    using namespace std::string_literals;
    auto camera = openCamera();
    const std::string longName(40, 'L');
    // Five names, the third one 40 characters long. The count is capped at kImageSizeNameCount,
    // the long name is cut to kImageSizeNameLength - 1 characters, and a current value of 2
    // becomes position 3.
    sim().setNameList(kCapability_ImageSize, block("L\0M\0"s + longName + "\0S\0XS\0"s), 2);
    camera->listImageSize();
    EXPECT_EQ(camera->imageSizeCount, kImageSizeNameCount);
    EXPECT_EQ(std::string(imageSizeNames[2]), std::string(kImageSizeNameLength - 1, 'L'));
    EXPECT_EQ(camera->imageSizeCurrent, 3);
}

TEST_F(HeronTest, AfModes) {
    auto camera = openCamera();
    // AF mode ids are kept in the global afModeIds in the module's order. Unlike the name lists,
    // afModeCurrent here equals the current value passed to the simulator.
    sim().setAfModes({0, 2}, 1);
    camera->listAfMode();
    EXPECT_EQ(camera->afModeCount, 2);
    EXPECT_EQ(afModeIds[0], 0u);
    EXPECT_EQ(afModeIds[1], 2u);
    EXPECT_EQ(camera->afModeCurrent, 1);
    EXPECT_THAT(output.debugWrites(), Contains("0:0 1:2\n"));
    EXPECT_THAT(output.debugWrites(), Contains("1 : 2 : AF-F\n"));
    EXPECT_THAT(output.debugWrites(), Contains("nofafmode:2 afinde:1\n"));

    // Five modes are capped at kAfModeIdCount. An id the driver has no name for prints with an
    // empty name field.
    sim().setAfModes({0, 1, 9, 3, 4}, 0);
    output.clear();
    camera->listAfMode();
    EXPECT_EQ(camera->afModeCount, kAfModeIdCount);
    EXPECT_THAT(output.debugWrites(), Contains("2 : 9 : \n"));

    sim().setAfModes({0, 1, 2, 3, 4}, 0);
    // Even when the array read fails, the count must stay within the id table.
    sim().failCommand(HMD_CMD_CAP_GET_ARRAY, kCapability_AfMode, false, HMD_ERR_BUSY, 1);
    camera->listAfMode();
    EXPECT_LE(camera->afModeCount, kAfModeIdCount);

    camera->setAfMode(1);
    camera->listAfMode();
    EXPECT_EQ(camera->afModeCurrent, 1);
}

namespace {

// The AF mode record of the last set the module received, through a recording entry point.
CapEnum sentAfMode{};
// The real entry point is saved so that the recording wrapper can forward each call unchanged.
HmdEntryPoint moduleEntry = nullptr;

// Copies the record only for an AF mode set with a non-null data address, then forwards every
// call. The module still applies the set, as the capability value checked afterwards shows.
int32_t recordAfModeSet(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                        uint64_t data, HmdCompletionProc completion, void* reference) {
    if (command == HMD_CMD_CAP_SET && param == kCapability_AfMode && data != 0)
        std::memcpy(&sentAfMode, reinterpret_cast<const void*>(data), sizeof sentAfMode);
    return moduleEntry(object, command, param, dataType, data, completion, reference);
}

} // namespace

TEST_F(HeronTest, AfModeIsSetWithARecordHoldingOnlyThePosition) {
    auto camera = openCamera();
    sim().setAfModes({0, 1, 2}, 0);
    camera->listAfMode();
    // Filling the record with 0xA5 first shows that the zero fields were written by this set and
    // are not left over.
    std::memset(&sentAfMode, 0xA5, sizeof sentAfMode);
    moduleEntry = entryPoint;
    // The wrapper is installed only around setAfMode and removed right after, so later calls go
    // straight to the module.
    entryPoint = recordAfModeSet;
    camera->setAfMode(2);
    entryPoint = moduleEntry;
    // Fields copied out of the packed record before they are compared.
    const uint32_t current = sentAfMode.current;
    const std::vector<uint64_t> others = {sentAfMode.reserved1, sentAfMode.count,
                                          sentAfMode.reserved2, sentAfMode.elementSize,
                                          sentAfMode.data};
    EXPECT_EQ(current, 2u);
    EXPECT_THAT(others, Each(0u));
    EXPECT_EQ(sim().capabilityValue(kCapability_AfMode), 2);
}

TEST_F(HeronTest, AfArea) {
    auto camera = openCamera();
    // Setting area 1 is read back by listAfArea as current 1 of 3. A failed get afterwards leaves
    // afAreaCurrent at -1.
    camera->setAfArea(1);
    EXPECT_EQ(sim().capabilityValue(kCapability_AfArea), 1);
    camera->listAfArea();
    EXPECT_EQ(camera->afAreaCount, 3);
    EXPECT_EQ(camera->afAreaCurrent, 1);
    EXPECT_EQ(output.debugWrites().back(), "nofafarea:3 afareainde:1\n");
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_AfArea, false, HMD_ERR_BUSY, 1);
    camera->listAfArea();
    EXPECT_EQ(camera->afAreaCurrent, -1);
}

TEST_F(HeronTest, SettingAPositionChangesTheCamera) {
    auto camera = openCamera();
    camera->listIso();
    ASSERT_GE(camera->isoCount, 2);
    // setIso takes a zero-based index, while isoCurrent is one-based. With three names, setIso(2)
    // selects the last one and isoCurrent reads 3.
    camera->setIso(camera->isoCount - 1);
    camera->listIso();
    EXPECT_EQ(camera->isoCurrent, camera->isoCount);
    sim().clearCommandLog();
    // A negative index sends no set command at all; the cleared log makes that visible.
    camera->setIso(-1);
    EXPECT_TRUE(commandsOf(HMD_CMD_CAP_SET).empty());
}

TEST_F(HeronTest, BatteryLevel) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int32_t level;
    };
    // Both the removed capability and the unsigned reshape yield 0. The driver reports a level
    // only when the capability is present with the integer type the source lists by default.
    const Case cases[] = {
        {"on battery", [] { sim().setBatteryLevel(60); }, 60},
        {"mains power", [] { sim().setBatteryLevel(-1); }, -1},
        {"no capability", [] { sim().removeCapability(HMD_OBJECT_SOURCE, kCapability_Battery); }, 0},
        {"another type",
         [] {
             sim().setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_Battery, HMD_CAP_TYPE_UNSIGNED,
                                      HMD_OP_GET);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        c.arrange();
        // The camera is opened after arrange in each case, so the reshaped or removed capability
        // is what start-up reads.
        auto camera = openCamera();
        EXPECT_EQ(camera->batteryLevel(), c.level);
    }
}
