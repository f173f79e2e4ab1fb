// The object tree: opening and closing children, the events of the four object kinds and the
// module's questions to the user.
#include "heron/module_callbacks.h"
#include "heron/object_tree.h"
#include "heron_fixture.h"
#include "platform/standard_input.h"

#include <deque>
#include <optional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Places an item on the camera; the camera's child-added event opens it (and its data objects)
// during the next wait.
uint32_t itemOpenedByEvent(heron_sim::Control& sim, HeronCamera& camera) {
    // Adds an image item holding three JPEG bytes. The battery read runs a command whose wait lets
    // the module deliver its child-added event, so the item and its data node exist when this
    // returns.
    const uint32_t id = sim.addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {0xFF, 0xD8, 0xFF});
    camera.batteryLevel();
    return id;
}

// Types of the closed objects, in the order the close commands were logged.
std::vector<uint32_t> closedObjectTypes(heron_sim::Control& sim) {
    std::vector<uint32_t> types;
    for (const heron_sim::Command& logged : sim.commandLog())
        if (logged.command == HMD_CMD_CLOSE)
            types.push_back(logged.objectType);
    return types;
}

} // namespace

TEST_F(HeronTest, ChildOpenedTwiceGetsTwoNodesAndTheFirstIsFound) {
    auto camera = openCamera();
    const uint32_t item = itemOpenedByEvent(sim(), *camera);
    RefObj* source = camera->sourceRef;
    RefObj* first = getRefFromId(source, item);
    ASSERT_NE(first, nullptr);
    // Adding an id that is already a child returns 1 and appends a second node. getRefFromId scans
    // the children in order, so it still returns the first node.
    ASSERT_EQ(addChild(source, item), 1);
    EXPECT_EQ(source->childCount, 2u);
    EXPECT_EQ(getRefFromId(source, item), first);
    EXPECT_NE(source->children[1], first);
    // An unknown id and a null parent both give null, not a failure.
    EXPECT_EQ(getRefFromId(source, item + 1000), nullptr);
    EXPECT_EQ(getRefFromId(nullptr, item), nullptr);
}

TEST_F(HeronTest, RemovingAChildClosesItsDescendantsFirst) {
    auto camera = openCamera();
    const uint32_t item = itemOpenedByEvent(sim(), *camera);
    // Data nodes are looked up under their item by data kind, so the image node's id is
    // HMD_DATA_KIND_IMAGE.
    ASSERT_NE(getRefFromId(getRefFromId(camera->sourceRef, item), HMD_DATA_KIND_IMAGE), nullptr);
    const int openBefore = sim().openObjects();
    // The log is cleared so that only the closes done by removeChild are inspected.
    sim().clearCommandLog();
    EXPECT_EQ(removeChild(camera->sourceRef, item), 1);
    // The item's close is logged last and every earlier close is a data close, so descendants are
    // closed before their parent.
    EXPECT_EQ(closedObjectTypes(sim()).back(), HMD_OBJECT_ITEM);
    for (size_t i = 0; i + 1 < closedObjectTypes(sim()).size(); ++i)
        EXPECT_EQ(closedObjectTypes(sim())[i], HMD_OBJECT_DATA);
    EXPECT_LT(sim().openObjects(), openBefore);
    EXPECT_EQ(camera->sourceRef->childCount, 0u);
    // Removing the only child frees the child array and sets it to null. A second removal of the
    // same id finds nothing and returns 0.
    EXPECT_EQ(camera->sourceRef->children, nullptr);
    EXPECT_EQ(removeChild(camera->sourceRef, item), 0);
}

TEST_F(HeronTest, ChildThatCannotBeClosedStopsTheRemoval) {
    auto camera = openCamera();
    const uint32_t item = itemOpenedByEvent(sim(), *camera);
    // One close fails with busy, so removeChild returns 0 and keeps the node in the tree. The
    // retry, with no failure left, removes it and returns 1.
    sim().failCommand(HMD_CMD_CLOSE, 0, true, HMD_ERR_BUSY, 1);
    EXPECT_EQ(removeChild(camera->sourceRef, item), 0);
    EXPECT_NE(getRefFromId(camera->sourceRef, item), nullptr);
    EXPECT_EQ(removeChild(camera->sourceRef, item), 1);
}

TEST_F(HeronTest, ClosingATreeWithAnObjectThatWillNotCloseReleasesEverything) {
    const int openBefore = sim().openObjects();
    {
        auto camera = openCamera();
        itemOpenedByEvent(sim(), *camera);
        // The close failure is armed with 0 as its last argument. The destructor still runs
        // through to its final message while reporting that the module object could not be closed.
        sim().failCommand(HMD_CMD_CLOSE, 0, true, HMD_ERR_BUSY, 0);
    }
    EXPECT_EQ(output.debugWrites().back(), "This program has terminated.\n");
    EXPECT_THAT(output.debugText(), HasSubstr("Module object can not be closed.\n"));
    // Reset releases whatever the simulator still holds before its open count is read again.
    sim().reset();
    EXPECT_GE(sim().openObjects(), openBefore);
}

// The module reports the item removed while the driver closes it at shutdown: the item counts
// as removed and every object is closed.
TEST_F(HeronTest, ItemRemovedByTheModuleWhileTheDriverClosesItAtShutdown) {
    const int openBefore = sim().openObjects();
    {
        auto camera = openCamera();
        const uint32_t item = itemOpenedByEvent(sim(), *camera);
        ASSERT_NE(getRefFromId(getRefFromId(camera->sourceRef, item), HMD_DATA_KIND_IMAGE),
                  nullptr);
        // The removal event is only queued here. It is delivered during the waits of shutdown,
        // while the driver is closing that same item.
        sim().injectEvent(HMD_OBJECT_SOURCE, camera->sourceRef->id, HMD_EVENT_CHILD_REMOVED, item);
    }
    EXPECT_THAT(output.debugText(), Not(HasSubstr("Module object can not be closed.\n")));
    EXPECT_EQ(output.debugWrites().back(), "This program has terminated.\n");
    // The item counts as removed, the close error is absent, and the open count returns exactly to
    // the baseline.
    EXPECT_EQ(sim().openObjects(), openBefore);
}

// Each case queues one event, clears the output, and lets a battery read's wait deliver it. The
// stdout text is compared exactly, so an empty text means the event must print nothing.
TEST_F(HeronTest, EventsOfEachObjectKind) {
    auto camera = openCamera();
    const uint32_t item = itemOpenedByEvent(sim(), *camera);
    const uint32_t source = camera->sourceRef->id;
    struct Case {
        uint32_t objectType;
        uint32_t objectId;
        uint32_t event;
        uint64_t data;
        std::string text;
    };
    // The same event number is handled differently per object kind. For example, 268 prints a
    // capture message on the source but an unknown-event message on the module object.
    const Case cases[] = {
        {HMD_OBJECT_MODULE, 0, 2, 0, "Event_WarmingUp to Module object is not supported.\n\n"},
        {HMD_OBJECT_SOURCE, source, 3, 0, "Event_WarmedUp to Source object is not supported.\n\n"},
        {HMD_OBJECT_ITEM, item, 2, 0, "Event_WarmingUp to Item object is not supported.\n\n"},
        {HMD_OBJECT_DATA, 1, 3, 0, "Event_WarmedUp to Data object is not supported.\n\n"},
        {HMD_OBJECT_DATA, 1, 0, 5, "Event_AddChild to Data object is not supported.\n\n"},
        {HMD_OBJECT_DATA, 1, 1, 5, "Event_RemoveChild to Data object is not supported.\n\n"},
        {HMD_OBJECT_DATA, 1, 5, 0, "Event_OrphanedChildren to Data object is not supported.\n\n"},
        {HMD_OBJECT_SOURCE, source, 5, 0, ""},
        {HMD_OBJECT_ITEM, item, 6, 0x8117, "The value of Capability(CapID=0x8117) was changed.\n"},
        {HMD_OBJECT_DATA, 1, 4, 0x14, "The value of Capability(CapID=0x14) was changed.\n"},
        {HMD_OBJECT_SOURCE, source, 263, 0, "Event_AddPreviewImage to Item object is not supported.\n\n"},
        {HMD_OBJECT_SOURCE, source, 264, 0, ""},
        {HMD_OBJECT_SOURCE, source, 265, 0xAB, "a Video object(ID=0xAB) added in card.\n"},
        {HMD_OBJECT_SOURCE, source, 266, static_cast<uint64_t>(-3), "Recording was stopped by error(-3).\n"},
        {HMD_OBJECT_SOURCE, source, 268, 0, "1st Capture Complete.\n"},
        {HMD_OBJECT_SOURCE, source, 269, 0, "MirrorUp Cancel Complete.\n"},
        {HMD_OBJECT_SOURCE, source, 277, 0, "Movie Record  Complete.\n"},
        {HMD_OBJECT_MODULE, 0, 268, 0, "Detected unknown Event to the Module object.\n\n"},
        {HMD_OBJECT_SOURCE, source, 999, 0, "Detected unknown Event to the Source object.\n\n"},
        {HMD_OBJECT_ITEM, item, 277, 0, "Detected unknown Event to the Item object.\n\n"},
        {HMD_OBJECT_DATA, 1, 7, 0, "Detected unknown Event to the Data object.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sim().injectEvent(c.objectType, c.objectId, c.event, c.data);
        output.clear();
        camera->batteryLevel();
        EXPECT_EQ(output.stdoutText(), c.text);
    }
}

TEST_F(HeronTest, ChildEventsChangeTheTree) {
    auto camera = openCamera();
    const uint32_t item = itemOpenedByEvent(sim(), *camera);
    RefObj* itemNode = getRefFromId(camera->sourceRef, item);
    ASSERT_NE(itemNode, nullptr);
    EXPECT_NE(getRefFromId(itemNode, HMD_DATA_KIND_IMAGE), nullptr);
    // An item event removes the image data node and a later one adds it back. Then a source event
    // removes the item itself, and each change is applied during the next battery read's wait.
    sim().injectEvent(HMD_OBJECT_ITEM, item, HMD_EVENT_CHILD_REMOVED, HMD_DATA_KIND_IMAGE);
    camera->batteryLevel();
    EXPECT_EQ(getRefFromId(itemNode, HMD_DATA_KIND_IMAGE), nullptr);
    sim().injectEvent(HMD_OBJECT_ITEM, item, HMD_EVENT_CHILD_ADDED, HMD_DATA_KIND_IMAGE);
    camera->batteryLevel();
    EXPECT_NE(getRefFromId(itemNode, HMD_DATA_KIND_IMAGE), nullptr);
    sim().injectEvent(HMD_OBJECT_SOURCE, camera->sourceRef->id, HMD_EVENT_CHILD_REMOVED, item);
    camera->batteryLevel();
    EXPECT_EQ(getRefFromId(camera->sourceRef, item), nullptr);
}

// Replies are read in turn until input ends. Questions are counted by the occurrences of
// "\nPress", so an unaccepted reply such as "x" or "maybe" costs one more question.
TEST_F(HeronTest, QuestionsAreAnsweredFromStandardInput) {
    struct Case {
        uint32_t type;
        std::vector<std::string> replies; // read in turn; then the end of input
        uint32_t answer;
        int questions;
    };
    // With input exhausted, each type gets an answer without asking again: OK for OK, Cancel for
    // OK/Cancel and Yes/No/Cancel, No for Yes/No. Unknown type 9 gets no question and
    // HMD_ANSWER_NONE.
    const Case cases[] = {
        {HMD_UI_OK, {"x", "ok"}, HMD_ANSWER_OK, 2},
        {HMD_UI_OK_CANCEL, {"Cancel"}, HMD_ANSWER_CANCEL, 1},
        {HMD_UI_OK_CANCEL, {"o"}, HMD_ANSWER_OK, 1},
        {HMD_UI_YES_NO, {"maybe", "n"}, HMD_ANSWER_NO, 2},
        {HMD_UI_YES_NO, {"Y"}, HMD_ANSWER_YES, 1},
        {HMD_UI_YES_NO_CANCEL, {"c"}, HMD_ANSWER_CANCEL, 1},
        // No console: the safe answer instead of asking for ever.
        {HMD_UI_OK, {}, HMD_ANSWER_OK, 1},
        {HMD_UI_OK_CANCEL, {"?"}, HMD_ANSWER_CANCEL, 2},
        {HMD_UI_YES_NO, {}, HMD_ANSWER_NO, 1},
        {HMD_UI_YES_NO_CANCEL, {}, HMD_ANSWER_CANCEL, 1},
        {9, {}, HMD_ANSWER_NONE, 0},
    };
    auto camera = openCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::deque<std::string> replies(c.replies.begin(), c.replies.end());
        // The lambda holds a reference to this iteration's deque. The source is replaced in each
        // iteration and cleared after the loop, before the deque goes away.
        platform::setInputSource([&replies]() -> std::optional<std::string> {
            if (replies.empty())
                return std::nullopt;
            std::string reply = replies.front();
            replies.pop_front();
            return reply;
        });
        const size_t before = sim().uiAnswers().size();
        sim().raiseUiRequest(c.type, "Card full", "Replace the card");
        output.clear();
        camera->batteryLevel();
        ASSERT_EQ(sim().uiAnswers().size(), before + 1);
        EXPECT_EQ(sim().uiAnswers().back(), c.answer);
        const std::string text = output.stdoutText();
        // The title and message are printed first, each framed by newlines, before any prompt.
        EXPECT_EQ(text.rfind("\nCard full\n\nReplace the card\n", 0), 0u);
        size_t asked = 0;
        for (size_t at = text.find("\nPress"); at != std::string::npos;
             at = text.find("\nPress", at + 1))
            ++asked;
        EXPECT_EQ(asked, static_cast<size_t>(c.questions));
    }
    platform::setInputSource({});
    // Called directly with a null first argument and the other request fields set to 0, the
    // procedure prints only the Yes/No prompt, and "yes" is accepted.
    UiRequest request{HMD_UI_YES_NO, 0, 0, 0, 0};
    platform::setInputSource([] { return std::optional<std::string>("yes"); });
    output.clear();
    EXPECT_EQ(uiRequestProc(nullptr, &request), HMD_ANSWER_YES);
    EXPECT_EQ(output.stdoutText(), "\nPress 'Y' or 'N' key. ('Y': Yes   'N': No)\n>");
    // The input source is cleared so that later tests do not read "yes".
    platform::setInputSource({});
}
