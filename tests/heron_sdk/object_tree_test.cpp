// The object tree: the module object, its sources and their children; opening, closing and
// the count of open objects.
#include "module_test.h"

#include <cstring>

using namespace heron_test;

namespace {

using ObjectTreeTest = ModuleTest;

TEST_F(ObjectTreeTest, OpeningFillsTheObjectAndKeepsTheProgramsReference) {
    // A stack object, not opened through open(), so TearDown does not close it; the test closes it
    // itself.
    DeviceObject object{};
    object.clientRef = 0xABCDEF;
    ASSERT_EQ(send(module, HMD_CMD_OPEN, children(module).front(), HMD_DATA_DEVICE_OBJECT_PTR,
                   address(&object), nullptr),
              HMD_OK);
    EXPECT_EQ(object.type, HMD_OBJECT_SOURCE);
    EXPECT_EQ(object.clientRef, 0xABCDEFu);
    // moduleData is the module's handle for the object and is nonzero once the object is open.
    EXPECT_NE(object.moduleData, 0u);
    // Two objects are open: the fixture's module object and this source.
    EXPECT_EQ(control().openObjects(), 2);
    EXPECT_EQ(close(&object), HMD_OK);
    EXPECT_EQ(control().openObjects(), 1);
}

TEST_F(ObjectTreeTest, TheModuleIsOpenedWithNoParentAndIdZeroOnly) {
    EXPECT_EQ(module->type, HMD_OBJECT_MODULE);
    int32_t result = HMD_OK;
    // Id 1 with no parent is refused with NO_CHILD, and open returns null.
    EXPECT_EQ(open(nullptr, 1, &result), nullptr);
    EXPECT_EQ(result, HMD_ERR_NO_CHILD);
    DeviceObject target{};
    // Opening with any data type other than a DeviceObject pointer is refused.
    EXPECT_EQ(send(nullptr, HMD_CMD_OPEN, 0, HMD_DATA_UINT32_PTR, address(&target), nullptr),
              HMD_ERR_INVALID_PARAMETER);
}

TEST_F(ObjectTreeTest, OpeningTheSameChildTwiceGivesTwoObjectsAndCloseFreesOne) {
    uint32_t id = children(module).front();
    DeviceObject* first = open(module, id);
    DeviceObject* second = open(module, id);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each open makes its own object with its own module data.
    EXPECT_NE(first->moduleData, second->moduleData);
    // The module object plus the two opens of the same source.
    EXPECT_EQ(control().openObjects(), 3);
    EXPECT_EQ(close(first), HMD_OK);
    EXPECT_EQ(control().openObjects(), 2);
    // The second object still answers after the first one was closed.
    uint32_t type = 0;
    EXPECT_EQ(
        run(second, HMD_CMD_CAP_GET, kCapability_CameraType, HMD_DATA_UINT32_PTR, address(&type)),
        HMD_OK);
    EXPECT_EQ(type, HMD_CAMERA_TYPE_WITH_HEADER);
}

TEST_F(ObjectTreeTest, ObjectsThatAreNotOpenAreRefused) {
    DeviceObject* source = openSource();
    ASSERT_NE(source, nullptr);
    // The loop below tries four objects: the closed one, a byte copy of it, one that was never
    // opened and carries a made-up handle, and null. Each must be refused both for commands and
    // for polls.
    DeviceObject copy = *source;
    ASSERT_EQ(close(source), HMD_OK);
    DeviceObject never{};
    never.moduleData = 12345;
    uint32_t type = 0;
    for (DeviceObject* object : {source, &copy, &never, static_cast<DeviceObject*>(nullptr)}) {
        EXPECT_EQ(send(object, HMD_CMD_CAP_GET, kCapability_CameraType, HMD_DATA_UINT32_PTR,
                       address(&type), nullptr),
                  HMD_ERR_INVALID_OBJECT);
        EXPECT_EQ(poll(object), HMD_ERR_INVALID_OBJECT);
    }
    // Closing the same object twice is refused.
    EXPECT_EQ(close(source), HMD_ERR_INVALID_OBJECT);
}

TEST_F(ObjectTreeTest, ChildrenOfEachKindOfObject) {
    // Two cameras give two distinct source ids.
    control().setConnectedCameras(2);
    std::vector<uint32_t> sources = children(module);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_NE(sources[0], sources[1]);
    DeviceObject* source = open(module, sources[0]);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(children(source).empty());
    // Items added to the simulator become the source's children, in the order they were added.
    uint32_t picture = control().addItem(HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL,
                                         HMD_FILE_JPEG, false, {1, 2, 3});
    uint32_t movie = control().addItem(HMD_DATA_KIND_MOVIE, 0, false, {4});
    EXPECT_EQ(children(source), (std::vector<uint32_t>{picture, movie}));
    DeviceObject* item = open(source, picture);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, HMD_OBJECT_ITEM);
    // The item's children are its data kinds as ids, listed as 1 and 8 here.
    EXPECT_EQ(children(item), (std::vector<uint32_t>{1, 8}));
    DeviceObject* data = open(item, HMD_DATA_KIND_IMAGE);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, HMD_OBJECT_DATA);
    int32_t result = HMD_OK;
    // A kind the item lacks, a child of a data object and an unknown item id are all refused with
    // NO_CHILD.
    EXPECT_EQ(open(item, HMD_DATA_KIND_MOVIE, &result), nullptr);
    EXPECT_EQ(result, HMD_ERR_NO_CHILD);
    EXPECT_EQ(open(data, 1, &result), nullptr);
    EXPECT_EQ(result, HMD_ERR_NO_CHILD);
    EXPECT_EQ(open(source, movie + 100, &result), nullptr);
    EXPECT_EQ(result, HMD_ERR_NO_CHILD);
}

TEST_F(ObjectTreeTest, TheOpenObjectsAreListedWithWhatTheyStandFor) {
    const uint32_t sourceId = children(module).front();
    DeviceObject* source = open(module, sourceId);
    const uint32_t picture = control().addItem(HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL,
                                               HMD_FILE_JPEG, false, {1, 2, 3});
    DeviceObject* item = open(source, picture);
    DeviceObject* thumbnail = open(item, HMD_DATA_KIND_THUMBNAIL);
    ASSERT_NE(thumbnail, nullptr);
    using Open = heron_sim::OpenObject;
    const std::vector<Open> listed = control().openObjectList();
    // Each entry gives the object type, an id and an item id (0 for none). The thumbnail data
    // object lists its kind as its id and the picture as its item.
    const std::vector<Open> expected = {Open{HMD_OBJECT_MODULE, 0, 0},
                                        Open{HMD_OBJECT_SOURCE, sourceId, 0},
                                        Open{HMD_OBJECT_ITEM, picture, picture},
                                        Open{HMD_OBJECT_DATA, HMD_DATA_KIND_THUMBNAIL, picture}};
    EXPECT_EQ(listed, expected);
    // Closing the item leaves its data object open, so three objects remain.
    EXPECT_EQ(close(item), HMD_OK);
    EXPECT_EQ(control().openObjectList().size(), 3u);
}

TEST_F(ObjectTreeTest, SourceIdsAsTheTestGivesThem) {
    // setSourceIds replaces the listed ids, and 0 is accepted as an id.
    control().setSourceIds({0});
    EXPECT_EQ(children(module), std::vector<uint32_t>{0});
    EXPECT_NE(open(module, 0), nullptr);
    // With no cameras and no ids, the module lists no sources.
    control().setConnectedCameras(0);
    control().setSourceIds({});
    EXPECT_TRUE(children(module).empty());
}

TEST_F(ObjectTreeTest, TheFirstCameraIsAHeronH1) {
    DeviceObject* source = openSource();
    ASSERT_NE(source, nullptr);
    char name[HMD_TEXT_LENGTH];
    // Filled with 'x' so that a missing terminator would show.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_Name, HMD_DATA_TEXT_PTR, address(name)),
              HMD_OK);
    EXPECT_STREQ(name, "Heron H-1");
    // A 300-character model name comes back cut to 255 characters and terminated.
    control().setModelName(std::string(300, 'N'));
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_Name, HMD_DATA_TEXT_PTR, address(name)),
              HMD_OK);
    EXPECT_EQ(std::string(name), std::string(255, 'N'));
}

} // namespace
