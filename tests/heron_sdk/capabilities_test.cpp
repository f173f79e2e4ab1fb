// Capability lists per kind of object, the count-changed answer, and the checks of data types
// and operations.
#include "module_test.h"

#include <algorithm>
#include <cstring>

using namespace heron_test;

namespace {

using CapabilitiesTest = ModuleTest;

// Linear search by capability id. It returns a pointer into the vector, which must outlive the
// pointer, or null when the id is absent.
const CapInfo* find(const std::vector<CapInfo>& records, uint32_t id) {
    auto found = std::find_if(records.begin(), records.end(),
                              [id](const CapInfo& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

TEST_F(CapabilitiesTest, EachKindOfObjectListsItsCapabilitiesWithTypesAndOperations) {
    struct Expected {
        uint32_t id;
        uint32_t type;
        uint32_t operations;
    };
    DeviceObject* source = openSource();
    ASSERT_NE(source, nullptr);
    // Each object is paired with the capabilities it must list, each with its exact type and
    // operation bits.
    const std::vector<std::pair<DeviceObject*, std::vector<Expected>>> cases = {
        {module,
         {{kCapability_EventProc, HMD_CAP_TYPE_PROCEDURE, HMD_OP_SET},
          {kCapability_UiRequestProc, HMD_CAP_TYPE_PROCEDURE, HMD_OP_SET},
          {kCapability_Children, HMD_CAP_TYPE_LIST, HMD_OP_GET | HMD_OP_GET_ARRAY},
          {kCapability_ModuleMode, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET | HMD_OP_SET}}},
        {source,
         {{kCapability_Name, HMD_CAP_TYPE_TEXT, HMD_OP_GET},
          {kCapability_Battery, HMD_CAP_TYPE_INTEGER, HMD_OP_GET},
          {kCapability_Capture, HMD_CAP_TYPE_COMMAND, HMD_OP_START},
          {kCapability_Iso, HMD_CAP_TYPE_LIST, HMD_OP_GET | HMD_OP_SET | HMD_OP_GET_ARRAY},
          {kCapability_LiveViewFrame, HMD_CAP_TYPE_ARRAY, HMD_OP_GET | HMD_OP_GET_ARRAY},
          {kCapability_AfArea, HMD_CAP_TYPE_UNSIGNED, HMD_OP_GET | HMD_OP_SET}}},
    };
    for (const auto& [object, expected] : cases) {
        std::vector<CapInfo> records = capabilities(object);
        for (const Expected& entry : expected) {
            const CapInfo* record = find(records, entry.id);
            ASSERT_NE(record, nullptr) << std::hex << entry.id;
            EXPECT_EQ(record->type, entry.type) << std::hex << entry.id;
            EXPECT_EQ(record->operations, entry.operations) << std::hex << entry.id;
            // Every record also needs a non-empty description.
            EXPECT_GT(std::strlen(record->description), 0u);
        }
        // Movie data is not listed by the module or the source; only movie data objects offer it,
        // as the next test shows.
        EXPECT_EQ(find(records, kCapability_MovieData), nullptr);
    }
    std::vector<CapInfo> moduleRecords = capabilities(module);
    // Capture is a source capability, so the module object does not list it.
    EXPECT_EQ(find(moduleRecords, kCapability_Capture), nullptr);
}

TEST_F(CapabilitiesTest, DataObjectsListWhatTheirKindOffers) {
    DeviceObject* source = openSource();
    uint32_t picture = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {1});
    uint32_t movie = control().addItem(HMD_DATA_KIND_MOVIE, 0, false, {2});
    // The item is opened under the source, then its data object is opened under the item by data
    // kind.
    DeviceObject* image = open(open(source, picture), HMD_DATA_KIND_IMAGE);
    DeviceObject* film = open(open(source, movie), HMD_DATA_KIND_MOVIE);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(film, nullptr);
    // Transfer is listed for the image data and not the movie. Movie data and the data procedure
    // are listed for the movie and not the image.
    EXPECT_NE(find(capabilities(image), kCapability_Transfer), nullptr);
    EXPECT_EQ(find(capabilities(image), kCapability_MovieData), nullptr);
    EXPECT_EQ(find(capabilities(film), kCapability_Transfer), nullptr);
    EXPECT_NE(find(capabilities(film), kCapability_MovieData), nullptr);
    EXPECT_NE(find(capabilities(film), kCapability_DataProc), nullptr);
}

TEST_F(CapabilitiesTest, RecordsAskedForWithAnOldCountAnswerCountChanged) {
    uint32_t count = 0;
    ASSERT_EQ(run(module, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count)), HMD_OK);
    // The buffer holds count + 1 records, so the larger request does not overrun it.
    std::vector<CapInfo> records(count + 1);
    // Asking for records with one fewer or one more than the current count answers count-changed.
    // Records are returned only for the exact count.
    for (uint32_t asked : {count - 1, count + 1}) {
        EXPECT_EQ(send(module, HMD_CMD_CAP_INFO, asked, HMD_DATA_CAP_INFO_PTR,
                       address(records.data()), nullptr),
                  HMD_ERR_CAP_COUNT_CHANGED);
    }
    // The next two count commands answer count-changed and the third succeeds. The info request
    // with that fresh count is then accepted.
    control().failCommand(HMD_CMD_CAP_COUNT, 0, true, HMD_ERR_CAP_COUNT_CHANGED, 2);
    EXPECT_EQ(run(module, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count)),
              HMD_ERR_CAP_COUNT_CHANGED);
    EXPECT_EQ(run(module, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count)),
              HMD_ERR_CAP_COUNT_CHANGED);
    EXPECT_EQ(run(module, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count)), HMD_OK);
    EXPECT_EQ(run(module, HMD_CMD_CAP_INFO, count, HMD_DATA_CAP_INFO_PTR, address(records.data())),
              HMD_OK);
}

TEST_F(CapabilitiesTest, WrongDataTypesAndOperationsAreRefusedAtOnce) {
    DeviceObject* source = openSource();
    uint32_t value = 0;
    int32_t level = 0;
    CapEnum list{};
    struct Case {
        uint32_t command;
        uint32_t capability;
        uint32_t dataType;
        uint64_t data;
        int32_t result;
    };
    // Refusals cover a pointer of the wrong type, a null pointer, a set on a get-only capability,
    // a start on a non-command, a start with data and an out-of-range area value 3. The final
    // valid battery get is the control case.
    const Case cases[] = {
        {HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_UINT32_PTR, address(&value),
         HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_INT32_PTR, 0, HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_SET, kCapability_Battery, HMD_DATA_UNSIGNED, 50, HMD_ERR_NOT_SUPPORTED},
        {HMD_CMD_CAP_SET, kCapability_LiveView, HMD_DATA_UINT32_PTR, address(&value),
         HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_GET, kCapability_Iso, HMD_DATA_CAP_ARRAY_PTR, address(&list),
         HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_START, kCapability_AfArea, HMD_DATA_NONE, 0, HMD_ERR_NOT_SUPPORTED},
        {HMD_CMD_CAP_START, kCapability_Capture, HMD_DATA_UNSIGNED, 1, HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_GET, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR, address(&list),
         HMD_ERR_NOT_SUPPORTED},
        {HMD_CMD_CAP_SET, kCapability_AfArea, HMD_DATA_UNSIGNED, 3, HMD_ERR_INVALID_PARAMETER},
        {HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_INT32_PTR, address(&level), HMD_OK},
    };
    for (const Case& entry : cases) {
        // A fresh completion record per case, so the count measures only this command.
        Completion completion;
        EXPECT_EQ(
            send(source, entry.command, entry.capability, entry.dataType, entry.data, &completion),
            entry.result)
            << std::hex << entry.capability;
        poll(source);
        // A refused command returns its error from send, and even the poll that follows never
        // completes it. Only the accepted get completes, exactly once.
        EXPECT_EQ(completion.count, entry.result == HMD_OK ? 1 : 0)
            << "a refused command never completes";
    }
}

TEST_F(CapabilitiesTest, TheControlReshapesRemovesAndAddsCapabilities) {
    DeviceObject* source = openSource();
    // Reshaped to get-only, movie record is listed with just HMD_OP_GET, and setting it is refused
    // as not supported.
    control().setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_MovieRecord, HMD_CAP_TYPE_UNSIGNED,
                                 HMD_OP_GET);
    std::vector<CapInfo> reshaped = capabilities(source);
    const CapInfo* movie = find(reshaped, kCapability_MovieRecord);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->operations, HMD_OP_GET);
    EXPECT_EQ(setUnsigned(source, kCapability_MovieRecord, 1), HMD_ERR_NOT_SUPPORTED);

    // A removed capability disappears from the list, and a get on it is refused as not supported.
    control().removeCapability(HMD_OBJECT_SOURCE, kCapability_Battery);
    EXPECT_EQ(find(capabilities(source), kCapability_Battery), nullptr);
    int32_t level = 0;
    EXPECT_EQ(
        run(source, HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_INT32_PTR, address(&level)),
        HMD_ERR_NOT_SUPPORTED);

    Events events;
    // An event procedure has to be registered to observe the caps-changed event.
    ASSERT_EQ(setProcedure(source, kCapability_EventProc, eventProcedure(events)), HMD_OK);
    size_t before = capabilities(source).size();
    // The added capability is announced by a queued event that arrives only at the next poll. The
    // list itself grows by exactly one.
    control().addCapabilityAndAnnounce(HMD_OBJECT_SOURCE, kCapability_Battery);
    EXPECT_EQ(events.count(HMD_EVENT_CAPS_CHANGED), 0) << "events come only at a poll";
    poll(source);
    EXPECT_EQ(events.count(HMD_EVENT_CAPS_CHANGED), 1);
    EXPECT_EQ(capabilities(source).size(), before + 1);
    EXPECT_NE(find(capabilities(source), kCapability_Battery), nullptr);
}

} // namespace
