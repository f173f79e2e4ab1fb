// The blocking capability operations over the module's asynchronous commands, and the lookups
// in a node's capability list.
#include "heron/capability_access.h"
#include "heron/capability_lookup.h"
#include "heron/module_callbacks.h"
#include "heron_fixture.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

using ::testing::ElementsAre;

// The 64-bit fields of the packed records lie unaligned; under the sanitizer preset a plain
// store through a 64-bit pointer is reported as undefined behaviour.
TEST(RecordFields, AreWrittenWhereverTheFieldLies) {
    // The buffer is 8-byte aligned, so each shift below fixes how far the record, and with it its
    // 64-bit data field, sits from an 8-byte boundary.
    alignas(8) unsigned char storage[2 * sizeof(CapEnum)] = {};
    // Shifts of 0, 2 and 6 bytes put the field at different alignments within the same buffer.
    for (std::size_t shift : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
        // Placement new builds a fresh record in the raw bytes at that offset. The buffer stays
        // the owner, so nothing is deleted.
        auto* list = new (storage + shift) CapEnum{};
        setPointerField(list, offsetof(CapEnum, data), storage);
        uint64_t read = 0;
        // The field is read back with memcpy, which has no alignment requirement, so the check
        // does not make the unaligned load it guards against.
        std::memcpy(&read, storage + shift + offsetof(CapEnum, data), sizeof read);
        EXPECT_EQ(read, pointerValue(storage)) << shift;
    }
}

// Each log is cleared just before its read, so only that read's commands are counted. When the
// simulator completes inside the call, no poll is sent. When it does not, the same read needs at
// least one poll.
TEST_F(HeronTest, CompletionDuringTheCommandCostsNoPoll) {
    auto camera = openCamera();
    sim().setCompleteDuringCall(true);
    sim().clearCommandLog();
    EXPECT_EQ(camera->batteryLevel(), 75);
    EXPECT_TRUE(commandsOf(HMD_CMD_POLL).empty());
    sim().setCompleteDuringCall(false);
    sim().clearCommandLog();
    EXPECT_EQ(camera->batteryLevel(), 75);
    EXPECT_FALSE(commandsOf(HMD_CMD_POLL).empty());
}

// The table fixes which raw start answers capStart counts as accepted (it returns 1). In every
// case the answer itself is passed back through the result pointer.
TEST_F(HeronTest, StartAnswersThatCountAsAccepted) {
    auto camera = openCamera();
    struct Case {
        int32_t answer;
        int accepted;
    };
    for (const Case c : {Case{167, 0}, Case{168, 1}, Case{164, 1}, Case{-1, 0}}) {
        SCOPED_TRACE(c.answer);
        sim().failCommand(HMD_CMD_CAP_START, kCapability_Capture, false, c.answer, 1);
        PendingCommand pending;
        int32_t result = 0;
        EXPECT_EQ(capStart(camera->sourceRef, kCapability_Capture, pending, &result), c.accepted);
        EXPECT_EQ(result, c.answer);
    }
}

// The first read sees an immediate pending answer to its get and yields 0. The second read yields
// 75, so the failure did not stick to the camera.
TEST_F(HeronTest, ImmediatePendingCountsAsFailureOfAGet) {
    auto camera = openCamera();
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_Battery, false, HMD_PENDING, 1);
    EXPECT_EQ(camera->batteryLevel(), 0);
    EXPECT_EQ(camera->batteryLevel(), 75);
}

// A poll that fails ends the wait: the operation fails, and the completion that comes later
// writes into nothing that the operation owned (the sanitizer build would see it).
TEST_F(HeronTest, WaitEndedByAPollErrorIsAFailureAndTheLateCompletionIsHarmless) {
    auto camera = openCamera();
    sim().failPolls(HMD_ERR_INVALID_OBJECT, 1);
    // The preset value shows that the failed get leaves the caller's buffer untouched.
    uint32_t type = 12345;
    EXPECT_EQ(
        capGet(camera->sourceRef, kCapability_CameraType, HMD_DATA_UINT32_PTR, &type, sizeof type),
        0);
    EXPECT_EQ(type, 12345u);
    // Reads that run after the wait was abandoned still return the real level, so the late
    // completion changed nothing they depend on.
    EXPECT_EQ(camera->batteryLevel(), 75);
    EXPECT_EQ(camera->batteryLevel(), 75);
}

// After the duplicated completion, the level is changed to 40. Reading 40 rather than a stale 75
// shows that the second completion was not taken as the answer to the next get.
TEST_F(HeronTest, SecondCompletionOfACommandChangesNothing) {
    auto camera = openCamera();
    sim().duplicateNextCompletion(HMD_CMD_CAP_GET, kCapability_Battery);
    EXPECT_EQ(camera->batteryLevel(), 75);
    sim().setBatteryLevel(40);
    EXPECT_EQ(camera->batteryLevel(), 40);
}

// With a 50 ms limit and completion held back for 2^30 polls, the read gives up and yields 0. The
// delay is then restored, so later reads complete.
TEST_F(HeronTest, ModuleThatNeverAnswersEndsTheWaitAfterTheLimit) {
    auto camera = openCamera();
    setCompletionWaitLimit(std::chrono::milliseconds(50));
    sim().setCompletionDelayPolls(1 << 30);
    EXPECT_EQ(camera->batteryLevel(), 0);
    sim().setCompletionDelayPolls(0);
}

// The expected values round any fraction up to the next even percentage: 1/1000 gives 2, 501/1000
// (50.1 %) gives 52, while exactly 500/1000 gives 50. The case of 4000000000 out of 4000000000
// still gives 100, so the computation cannot use a 32-bit product of done and 100.
TEST_F(HeronTest, ProgressBarValues) {
    struct Case {
        uint32_t done;
        uint32_t total;
        uint32_t percentage;
    };
    for (const Case c : {Case{1, 1000, 2}, Case{1000, 1000, 100}, Case{500, 1000, 50},
                         Case{501, 1000, 52}, Case{1, 1, 100}, Case{4000000000u, 4000000000u, 100}})
        EXPECT_EQ(progressPercentage(c.done, c.total), c.percentage) << c.done << "/" << c.total;
    auto camera = openCamera();
    void* reference = reinterpret_cast<void*>(static_cast<uintptr_t>(camera->sourceRef->serial));
    // Of these four calls, only the one with a known reference, a nonzero done and a nonzero total
    // is reported, as 2. A zero done, a zero total and a null reference report nothing.
    progressProc(reference, nullptr, 0, 0, 10);
    progressProc(reference, nullptr, 0, 5, 0);
    progressProc(reference, nullptr, 0, 1, 1000);
    progressProc(nullptr, nullptr, 0, 1, 1);
    EXPECT_THAT(reportedProgress(), ElementsAre(2u));
}

// Two records share id 7. The lookup returns the first one, and the operation check uses that
// first record only, so SET on 7 is refused even though the later record allows it.
TEST_F(HeronTest, CapabilityLookupsTakeTheFirstRecordAndTestItsOperations) {
    RefObj node{};
    CapInfo records[3] = {};
    records[0] = CapInfo{7, HMD_CAP_TYPE_LIST, 0, HMD_OP_GET, "first"};
    records[1] = CapInfo{9, HMD_CAP_TYPE_TEXT, 0, HMD_OP_GET | HMD_OP_SET, "name"};
    records[2] = CapInfo{7, HMD_CAP_TYPE_ARRAY, 0, HMD_OP_SET, "second"};
    node.capArray = records;
    node.capCount = 3;
    EXPECT_STREQ(getCapInfo(&node, 7)->description, "first");
    EXPECT_EQ(getCapInfo(&node, 8), nullptr);
    EXPECT_EQ(checkCapOperation(&node, 7, HMD_OP_SET), 0);
    EXPECT_EQ(checkCapOperation(&node, 9, HMD_OP_SET), 1);
    EXPECT_EQ(checkCapOperation(&node, 8, HMD_OP_GET), 0);
    // A null node and a zero count both give no record. The count, not the array, bounds the scan.
    EXPECT_EQ(getCapInfo(nullptr, 7), nullptr);
    node.capCount = 0;
    EXPECT_EQ(getCapInfo(&node, 7), nullptr);
}

TEST_F(HeronTest, CapabilityListChangedDuringAWaitIsReadAgain) {
    auto camera = openCamera();
    const uint32_t added = 0x9999;
    // The added capability is not visible until a wait has processed the announcement. The battery
    // read supplies that wait.
    EXPECT_EQ(getCapInfo(camera->sourceRef, added), nullptr);
    sim().addCapabilityAndAnnounce(HMD_OBJECT_SOURCE, added);
    EXPECT_EQ(camera->batteryLevel(), 75);
    EXPECT_NE(getCapInfo(camera->sourceRef, added), nullptr);
    EXPECT_EQ(camera->batteryLevel(), 75);
}

// The module closes the camera while an operation waits on it: the operation fails and
// nothing touches the released node afterwards.
TEST_F(HeronTest, CameraRemovedDuringAWaitEndsTheOperation) {
    auto camera = openCamera();
    const uint32_t sourceId = camera->sourceRef->id;
    // The event is only queued here. The next read's wait delivers it and releases the source
    // node.
    sim().injectEvent(HMD_OBJECT_MODULE, 0, HMD_EVENT_CHILD_REMOVED, sourceId);
    // Its result is ignored: this call exists to let the removal arrive.
    camera->batteryLevel();
    EXPECT_EQ(camera->moduleRef->childCount, 0u);
    // Later operations on the removed camera fail without touching the released node, and a
    // capture leaves captureOk at 0.
    EXPECT_EQ(camera->batteryLevel(), 0);
    camera->liveViewOn();
    camera->takePicture();
    EXPECT_EQ(camera->captureOk, 0);
}
