// Asynchronous completion: at a later poll, during the call, late, twice, with injected
// results; what the poll answers.
#include "module_test.h"

using namespace heron_test;

namespace {

using CompletionTest = ModuleTest;

TEST_F(CompletionTest, ACommandAnswersAtOnceAndCompletesWithItsDataAtTheNextPoll) {
    // 77 marks an untouched value; the get writes into mode only when it completes.
    uint32_t mode = 77;
    Completion completion;
    ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                   address(&mode), &completion),
              HMD_OK);
    EXPECT_EQ(completion.count, 0);
    EXPECT_EQ(mode, 77u) << "the value arrives with the completion";
    EXPECT_EQ(poll(module), HMD_OK);
    EXPECT_EQ(completion.count, 1);
    EXPECT_EQ(completion.result, HMD_OK);
    EXPECT_EQ(completion.command, HMD_CMD_CAP_GET);
    EXPECT_EQ(completion.param, kCapability_ModuleMode);
    // The completion wrote mode's value, 0, in place of the 77.
    EXPECT_EQ(mode, 0u);
}

TEST_F(CompletionTest, CompletionsDuringTheCallNeedNoPoll) {
    // With completion during the call, the completion fires inside send, and no poll is logged.
    control().setCompleteDuringCall(true);
    // Mode is set to 1 first, so reading back 1 shows that the in-call completion delivered the
    // value.
    ASSERT_EQ(setUnsigned(module, kCapability_ModuleMode, 1), HMD_OK);
    control().clearCommandLog();
    uint32_t mode = 0;
    Completion completion;
    ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                   address(&mode), &completion),
              HMD_OK);
    EXPECT_EQ(completion.count, 1);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(control().commandCount(HMD_CMD_POLL), 0);
}

TEST_F(CompletionTest, ALateModuleCompletesAfterTheGivenPollsAndAnswersPendingMeanwhile) {
    // A delay of 2 makes the first two polls answer pending; the third completes the get.
    control().setCompletionDelayPolls(2);
    uint32_t mode = 0;
    Completion completion;
    ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                   address(&mode), &completion),
              HMD_OK);
    EXPECT_EQ(poll(module), HMD_PENDING);
    EXPECT_EQ(poll(module), HMD_PENDING);
    EXPECT_EQ(completion.count, 0);
    EXPECT_EQ(poll(module), HMD_OK);
    EXPECT_EQ(completion.count, 1);
}

TEST_F(CompletionTest, InjectedResults) {
    uint32_t mode = 5;
    // The next single set of module mode completes with busy. setUnsigned returns that result, and
    // the value stays 0.
    control().failCompletion(HMD_CMD_CAP_SET, kCapability_ModuleMode, HMD_ERR_BUSY, 1);
    EXPECT_EQ(setUnsigned(module, kCapability_ModuleMode, 1), HMD_ERR_BUSY);
    EXPECT_EQ(control().capabilityValue(kCapability_ModuleMode), 0) << "nothing was done";
    // Two gets are refused at the call with a transfer error. No completion is queued, so polling
    // delivers nothing and mode keeps its 5.
    control().failCommand(HMD_CMD_CAP_GET, 0, true, HMD_ERR_TRANSFER, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Completion completion;
        EXPECT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                       address(&mode), &completion),
                  HMD_ERR_TRANSFER);
        poll(module);
        EXPECT_EQ(completion.count, 0);
    }
    EXPECT_EQ(mode, 5u);
    // The third get is past the two injected failures and succeeds, writing 0.
    EXPECT_EQ(
        run(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR, address(&mode)),
        HMD_OK);
    EXPECT_EQ(mode, 0u);
}

TEST_F(CompletionTest, AcceptedWithAnotherAnswerTheCommandStillCompletes) {
    uint32_t count = 0;
    // The count command is accepted once with pending instead of ok, yet it still completes and
    // fills count.
    control().acceptCommandWith(HMD_CMD_CAP_COUNT, 0, true, HMD_PENDING, 1);
    Completion completion;
    EXPECT_EQ(send(module, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count), &completion),
              HMD_PENDING);
    EXPECT_EQ(waitFor(module, completion), 1);
    // The filled count equals the number of capabilities the module lists.
    EXPECT_EQ(count, capabilities(module).size());
}

TEST_F(CompletionTest, ADuplicatedCompletionComesAgainAtALaterPoll) {
    // The next completion of this set is delivered twice, at the first and second polls, and never
    // a third time.
    control().duplicateNextCompletion(HMD_CMD_CAP_SET, kCapability_ModuleMode);
    Completion completion;
    ASSERT_EQ(
        send(module, HMD_CMD_CAP_SET, kCapability_ModuleMode, HMD_DATA_UNSIGNED, 1, &completion),
        HMD_OK);
    poll(module);
    EXPECT_EQ(completion.count, 1);
    poll(module);
    EXPECT_EQ(completion.count, 2);
    poll(module);
    EXPECT_EQ(completion.count, 2);
}

TEST_F(CompletionTest, FailingPollsRunNoWork) {
    // The next two polls fail with a transfer error and run nothing, so the queued completion
    // waits for the third poll.
    control().failPolls(HMD_ERR_TRANSFER, 2);
    uint32_t mode = 0;
    Completion completion;
    ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                   address(&mode), &completion),
              HMD_OK);
    EXPECT_EQ(poll(module), HMD_ERR_TRANSFER);
    EXPECT_EQ(poll(module), HMD_ERR_TRANSFER);
    EXPECT_EQ(completion.count, 0);
    EXPECT_EQ(poll(module), HMD_OK);
    EXPECT_EQ(completion.count, 1);
}

TEST_F(CompletionTest, ClearedFaultsAreNotUsedAnyMore) {
    // Every kind of fault is armed and then cleared. The get below completes once with ok at the
    // first poll, with no delay and no duplicate, and the set succeeds.
    control().failCommand(HMD_CMD_CAP_GET, kCapability_ModuleMode, false, HMD_ERR_BUSY, 0);
    control().acceptCommandWith(HMD_CMD_CAP_SET, 0, true, HMD_PENDING, 0);
    control().failCompletion(HMD_CMD_CAP_GET, kCapability_Battery, HMD_ERR_TRANSFER, 0);
    control().failPolls(HMD_ERR_BUSY, 0);
    control().duplicateNextCompletion(HMD_CMD_CAP_GET, kCapability_ModuleMode);
    control().setCompletionDelayPolls(5);
    control().clearFaults();
    uint32_t mode = 77;
    Completion completion;
    ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                   address(&mode), &completion),
              HMD_OK);
    EXPECT_EQ(poll(module), HMD_OK);
    EXPECT_EQ(completion.count, 1);
    EXPECT_EQ(completion.result, HMD_OK);
    EXPECT_EQ(poll(module), HMD_OK);
    EXPECT_EQ(completion.count, 1) << "no second completion";
    EXPECT_EQ(setUnsigned(module, kCapability_ModuleMode, 1), HMD_OK);
}

TEST_F(CompletionTest, GetsSetsArraysAndEnumerationsNeverAnswerPending) {
    DeviceObject* source = openSource();
    uint32_t value = 0;
    // A first get fills only the enumeration's count; names then gives it a buffer of that many
    // chars for the array get below.
    CapEnum list{};
    ASSERT_EQ(run(source, HMD_CMD_CAP_GET, kCapability_Iso, HMD_DATA_CAP_ENUM_PTR, address(&list)),
              HMD_OK);
    std::vector<char> names(list.count);
    list.data = address(names.data());
    struct Case {
        uint32_t command;
        uint32_t param;
        uint32_t dataType;
        uint64_t data;
    };
    // Gets, sets, array gets and child enumeration each answer ok at once, never pending, and each
    // completes once within waitFor.
    const Case cases[] = {
        {HMD_CMD_CAP_GET, kCapability_AfArea, HMD_DATA_UINT32_PTR, address(&value)},
        {HMD_CMD_CAP_SET, kCapability_AfArea, HMD_DATA_UNSIGNED, 1},
        {HMD_CMD_CAP_GET_ARRAY, kCapability_Iso, HMD_DATA_CAP_ENUM_PTR, address(&list)},
        {HMD_CMD_ENUM_CHILDREN, 0, HMD_DATA_NONE, 0},
    };
    for (const Case& entry : cases) {
        Completion completion;
        EXPECT_EQ(send(source, entry.command, entry.param, entry.dataType, entry.data, &completion),
                  HMD_OK);
        EXPECT_EQ(waitFor(source, completion), 1);
    }
}

TEST_F(CompletionTest, AtRealTimingTheProgramsPollSleepFindsTheCompletionDone) {
    // Time factor 1 runs the camera at real timing. Nothing completes inside send, yet each
    // completion is ready by waitFor's first or second poll, as checked five times.
    control().setTimeFactor(1);
    for (int command = 0; command < 5; ++command) {
        uint32_t mode = 0;
        Completion completion;
        ASSERT_EQ(send(module, HMD_CMD_CAP_GET, kCapability_ModuleMode, HMD_DATA_UINT32_PTR,
                       address(&mode), &completion),
                  HMD_OK);
        EXPECT_EQ(completion.count, 0);
        int polls = waitFor(module, completion, 100, 10);
        EXPECT_GE(polls, 1);
        EXPECT_LE(polls, 2);
    }
}

} // namespace
