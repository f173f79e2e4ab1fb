// Events and UI requests: when they reach the program, to which object, and a program that
// sends its own commands and polls from inside its event procedure.
#include "module_test.h"

using namespace heron_test;

namespace {

using EventsTest = ModuleTest;

using Received = std::vector<std::pair<uint32_t, uint64_t>>;

TEST_F(EventsTest, SourcesAnnounceThemselvesAtPollsAfterTheEventProcedureIsSet) {
    control().setConnectedCameras(2);
    std::vector<uint32_t> sources = children(module);
    Events events;
    Completion completion;
    CallbackRecord record = eventProcedure(events);
    ASSERT_EQ(send(module, HMD_CMD_CAP_SET, kCapability_EventProc, HMD_DATA_CALLBACK_PTR,
                   address(&record), &completion),
              HMD_OK);
    // Setting the procedure delivers nothing at once; the announcements come only at later polls.
    EXPECT_TRUE(events.received.empty());
    // waitFor returns the number of polls it took, so 1 means the set completed at the first poll.
    ASSERT_EQ(waitFor(module, completion), 1);
    ASSERT_TRUE(pollUntil(module, [&] { return events.received.size() == 2; }));
    // One child-added event arrives for each source, in the order in which children() listed the
    // sources.
    EXPECT_EQ(events.received,
              (Received{{HMD_EVENT_CHILD_ADDED, sources[0]}, {HMD_EVENT_CHILD_ADDED, sources[1]}}));
}

TEST_F(EventsTest, EnumeratingReportsEveryChildToThatObject) {
    DeviceObject* source = openSource();
    Events sourceEvents;
    Events other;
    ASSERT_EQ(setProcedure(source, kCapability_EventProc, eventProcedure(sourceEvents)), HMD_OK);
    ASSERT_EQ(setProcedure(module, kCapability_EventProc, eventProcedure(other)), HMD_OK);
    uint32_t first = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, true, {1});
    uint32_t second = control().addItem(HMD_DATA_KIND_MOVIE, 0, false, {2});
    ASSERT_TRUE(pollUntil(source, [&] { return sourceEvents.received.size() == 2; }));
    // The two child-added events that came from adding the items are dropped, so only what
    // ENUM_CHILDREN produces is compared; the module's procedure must receive none of it.
    sourceEvents.received.clear();
    other.received.clear();
    ASSERT_EQ(run(source, HMD_CMD_ENUM_CHILDREN, 0), HMD_OK);
    EXPECT_EQ(sourceEvents.received,
              (Received{{HMD_EVENT_CHILD_ADDED, first}, {HMD_EVENT_CHILD_ADDED, second}}));
    EXPECT_TRUE(other.received.empty());
}

TEST_F(EventsTest, AnEventProcedureMaySendCommandsAndPollFromInsideAPoll) {
    control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {1});
    Events moduleEvents;
    Events sourceEvents;
    DeviceObject* source = nullptr;
    // The reaction runs inside a poll of the module and makes its own calls, including run, which
    // polls the source: these are calls nested inside a callback.
    moduleEvents.react = [&](uint32_t event, uint64_t data) {
        if (event != HMD_EVENT_CHILD_ADDED)
            return;
        // The data of a child-added event is the id of the child.
        source = open(module, static_cast<uint32_t>(data));
        ASSERT_NE(source, nullptr);
        EXPECT_GT(capabilities(source).size(), 0u);
        ASSERT_EQ(setProcedure(source, kCapability_EventProc, eventProcedure(sourceEvents)),
                  HMD_OK);
        EXPECT_EQ(run(source, HMD_CMD_ENUM_CHILDREN, 0), HMD_OK);
    };
    ASSERT_EQ(setProcedure(module, kCapability_EventProc, eventProcedure(moduleEvents)), HMD_OK);
    ASSERT_TRUE(pollUntil(module, [&] { return source != nullptr; }));
    // The single item added before the source was opened is announced once, by the enumeration the
    // reaction runs.
    EXPECT_EQ(sourceEvents.count(HMD_EVENT_CHILD_ADDED), 1);
    // The module and the source are the open objects; the item is announced but never opened.
    EXPECT_EQ(control().openObjects(), 2);
}

TEST_F(EventsTest, AClearedEventProcedureHearsNothing) {
    DeviceObject* source = openSource();
    Events events;
    ASSERT_EQ(setProcedure(source, kCapability_EventProc, eventProcedure(events)), HMD_OK);
    // Setting the capability with HMD_DATA_NONE clears the procedure; the event and the item that
    // follow would each reach a procedure that was set, at a poll.
    ASSERT_EQ(run(source, HMD_CMD_CAP_SET, kCapability_EventProc, HMD_DATA_NONE, 0), HMD_OK);
    control().injectEvent(HMD_OBJECT_SOURCE, children(module).front(), HMD_EVENT_WARMING_UP, 0);
    control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {1});
    poll(source);
    poll(source);
    EXPECT_TRUE(events.received.empty());
}

TEST_F(EventsTest, InjectedEventsGoToTheObjectsOfThatTypeAndId) {
    control().setConnectedCameras(2);
    std::vector<uint32_t> ids = children(module);
    DeviceObject* first = open(module, ids[0]);
    DeviceObject* second = open(module, ids[1]);
    Events firstEvents;
    Events secondEvents;
    ASSERT_EQ(setProcedure(first, kCapability_EventProc, eventProcedure(firstEvents)), HMD_OK);
    ASSERT_EQ(setProcedure(second, kCapability_EventProc, eventProcedure(secondEvents)), HMD_OK);
    control().injectEvent(HMD_OBJECT_SOURCE, ids[1], HMD_EVENT_CAPS_RELOADED, 0x8117);
    // Injected events wait for a poll, and polling the first object delivers the event to the
    // second object, because the event's type and id pick the object.
    EXPECT_TRUE(secondEvents.received.empty());
    poll(first);
    EXPECT_TRUE(firstEvents.received.empty());
    EXPECT_EQ(secondEvents.received, (Received{{HMD_EVENT_CAPS_RELOADED, 0x8117}}));
}

TEST_F(EventsTest, UiRequestsWaitForTheModulesUiProcedureAndRecordTheAnswer) {
    control().raiseUiRequest(HMD_UI_YES_NO, "Format the card?", "All pictures are lost.");
    // With no UI procedure set, the request stays waiting and a poll returns HMD_PENDING.
    EXPECT_EQ(poll(module), HMD_PENDING) << "no one to ask yet";
    UiRequests requests;
    // onUiRequest returns this answer, and the control records it as the reply to the request.
    requests.answer = HMD_ANSWER_NO;
    ASSERT_EQ(setProcedure(module, kCapability_UiRequestProc, uiRequestProcedure(requests)),
              HMD_OK);
    ASSERT_TRUE(pollUntil(module, [&] { return !requests.types.empty(); }));
    EXPECT_EQ(requests.types, std::vector<uint32_t>{HMD_UI_YES_NO});
    EXPECT_EQ(requests.prompts, std::vector<std::string>{"Format the card?"});
    EXPECT_EQ(control().uiAnswers(), std::vector<uint32_t>{HMD_ANSWER_NO});
}

} // namespace
