// The command log: what the module received, from which object, with which answer.
#include "module_test.h"

using namespace heron_test;

namespace {

using CommandLogTest = ModuleTest;

TEST_F(CommandLogTest, EachCallIsLoggedWithItsObjectAndItsAnswer) {
    DeviceObject* source = openSource();
    // The source's id is taken as the first of the module's children.
    uint32_t sourceId = children(module).front();
    // The log is cleared after opening, so it holds only the four calls below.
    control().clearCommandLog();
    uint32_t type = 0;
    Completion completion;
    send(source, HMD_CMD_CAP_GET, kCapability_CameraType, HMD_DATA_UINT32_PTR, address(&type),
         &completion);
    // The log keeps the module's own answer, here invalid parameter for an AF area of 9.
    send(source, HMD_CMD_CAP_SET, kCapability_AfArea, HMD_DATA_UNSIGNED, 9, nullptr);
    poll(source);
    // A call with no object is still logged, with object type and id both 0.
    send(nullptr, HMD_CMD_CAP_GET, kCapability_Name, HMD_DATA_TEXT_PTR, 0, nullptr);
    std::vector<heron_sim::Command> log = control().commandLog();
    ASSERT_EQ(log.size(), 4u);
    // Six fields are compared; any other field of a logged command, such as its data, is ignored.
    auto same = [](const heron_sim::Command& a, const heron_sim::Command& b) {
        return a.objectType == b.objectType && a.objectId == b.objectId && a.command == b.command &&
               a.param == b.param && a.dataType == b.dataType && a.result == b.result;
    };
    EXPECT_TRUE(same(log[0], {HMD_OBJECT_SOURCE, sourceId, HMD_CMD_CAP_GET, kCapability_CameraType,
                              HMD_DATA_UINT32_PTR, HMD_OK}));
    EXPECT_TRUE(same(log[1], {HMD_OBJECT_SOURCE, sourceId, HMD_CMD_CAP_SET, kCapability_AfArea,
                              HMD_DATA_UNSIGNED, HMD_ERR_INVALID_PARAMETER}));
    EXPECT_TRUE(same(log[2], {HMD_OBJECT_SOURCE, sourceId, HMD_CMD_POLL, 0, 0, HMD_OK}));
    EXPECT_TRUE(same(log[3], {0, 0, HMD_CMD_CAP_GET, kCapability_Name, HMD_DATA_TEXT_PTR,
                              HMD_ERR_INVALID_OBJECT}));
    // Counts go by command code over the whole log, so both gets are counted whatever their
    // objects.
    EXPECT_EQ(control().commandCount(HMD_CMD_CAP_GET), 2);
    EXPECT_EQ(control().commandCount(HMD_CMD_POLL), 1);
}

TEST_F(CommandLogTest, CallsNestedInAPollAreLoggedInTheOrderTheyArrived) {
    Events events;
    // The event procedure calls run during the poll's callback. The log expects poll, get, poll:
    // the outer poll first, then what run sent from inside it.
    events.react = [&](uint32_t, uint64_t) {
        uint32_t mode = 0;
        run(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR, address(&mode));
    };
    ASSERT_EQ(setProcedure(module, kCapability_EventProc, eventProcedure(events)), HMD_OK);
    control().clearCommandLog();
    ASSERT_EQ(poll(module), HMD_OK);
    std::vector<heron_sim::Command> log = control().commandLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].command, HMD_CMD_POLL);
    EXPECT_EQ(log[0].result, HMD_OK);
    EXPECT_EQ(log[1].command, HMD_CMD_CAP_GET);
    EXPECT_EQ(log[2].command, HMD_CMD_POLL);
}

TEST_F(CommandLogTest, TheLogKeepsTheMostRecentTenThousand) {
    control().clearCommandLog();
    // The 10005 polls overflow the log by five, so it keeps the newest 10000, while commandCount
    // still counts all 10005.
    for (int call = 0; call < 10005; ++call)
        poll(module);
    EXPECT_EQ(control().commandLog().size(), 10000u);
    EXPECT_EQ(control().commandCount(HMD_CMD_POLL), 10005);
}

} // namespace
