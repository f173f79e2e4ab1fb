/*
 * Sets up a fixture around an open source whose events are recorded, and offers two helpers. shoot
 * starts a capture and returns the ids of children that were not listed before it. transfer runs
 * one data object's transfer of an item into a Pieces and returns its completion's result. SetUp
 * must run before either helper, since both use source.
 */
#include "capture_support.h"

namespace heron_test {

void CaptureFixture::SetUp() {
    ModuleTest::SetUp();
    source = openSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(setProcedure(source, kCapability_EventProc, eventProcedure(events)), HMD_OK);
}

std::vector<uint32_t> CaptureFixture::shoot(size_t files, uint32_t capture) {
    std::vector<uint32_t> before = children(source);
    EXPECT_EQ(run(source, HMD_CMD_CAP_START, capture), HMD_OK);
    std::vector<uint32_t> now;
    EXPECT_TRUE(pollUntil(source, [&] {
        now = children(source);
        // Stops once the list has grown by files; for example, with 3 children listed before and
        // files 2, polling stops at 5.
        return now.size() >= before.size() + files;
    }));
    std::vector<uint32_t> made;
    for (uint32_t id : now) {
        if (std::find(before.begin(), before.end(), id) == before.end())
            made.push_back(id);
    }
    return made;
}

int32_t CaptureFixture::transfer(uint32_t itemId, uint32_t dataId, Pieces& pieces) {
    DeviceObject* item = open(source, itemId);
    DeviceObject* data = item == nullptr ? nullptr : open(item, dataId);
    if (data == nullptr)
        return HMD_ERR_NO_CHILD;
    EXPECT_EQ(setProcedure(data, kCapability_DataProc, dataProcedure(pieces)), HMD_OK);
    EXPECT_EQ(setProcedure(data, kCapability_ProgressProc, progressProcedure(pieces)), HMD_OK);
    Completion completion;
    pieces.transfer = &completion;
    int32_t answer =
        send(data, HMD_CMD_CAP_START, kCapability_Transfer, HMD_DATA_NONE, 0, &completion);
    if (answer != HMD_OK)
        return answer;
    // The completion's result is read only after this wait, and pieces.transfer is then cleared so
    // the pieces no longer point at this local completion.
    EXPECT_GE(waitFor(data, completion, 20000, 1), 1);
    pieces.transfer = nullptr;
    return completion.result;
}

} // namespace heron_test
