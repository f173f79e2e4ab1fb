// The faults a Heron camera (module) can be given, by phase of a step.
#include "fault_injector.h"

namespace soak {
namespace {

// The source object that every injected source event names.
constexpr uint32_t kSourceId = 0x101;
// The hostile read length is either one byte past this or zero.
constexpr uint32_t kMovieReadBuffer = 5242880;
// 12 << 20 = 12,582,912 bytes; used both for the large-movie fault and for the movie whose copy is
// cancelled.
constexpr uint64_t kLargeMovie = uint64_t{12} << 20;
// The live-view size restoreHeron puts back; the oversized-frames fault sets 2048 by 1365 instead.
constexpr int kLiveViewWidth = 768;
constexpr int kLiveViewHeight = 512;

// A name block as a hostile camera reports it: unterminated, too long a name, more names
// than the window's table holds, empty, or a position beyond its names.
void hostileNameList(FaultContext& context) {
    // Names are laid end to end, each followed by a NUL, as the block setNameList receives.
    std::vector<char> block;
    const auto add = [&block](const std::string& name) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back('\0');
    };
    // Position of the name in force; stays 0 unless a case sets it.
    uint32_t current = 0;
    switch (randomBetween(context.random, 0, 4)) {
    case 0:
        add("Auto");
        // "Day" gets no NUL, so the last name runs to the end of the block.
        block.insert(block.end(), {'D', 'a', 'y'}); // no terminator
        break;
    case 1:
        add(std::string(300, 'W'));
        add("Auto");
        break;
    case 2:
        // Sixty names, Name0 to Name59, with the one in force the last of them.
        for (int i = 0; i < 60; ++i)
            add("Name" + std::to_string(i));
        current = 59;
        break;
    case 3:
        break; // no names at all
    default:
        add("Auto");
        // Only one name exists, so position 1000 points far past it.
        current = 1000;
    }
    // Half the time the list goes to white balance, otherwise to ISO.
    const uint32_t capability =
        chance(context.random, 50) ? kCapability_WhiteBalance : kCapability_Iso;
    context.heron.setNameList(capability, block, current);
}

// Events the camera sends although nothing happened, and a question to the user.
void unexpectedEvents(heron_sim::Control& heron) {
    // Child added and removed with ids the camera never created, a video added, an event type
    // 0x7777 on the module object and a capability change, followed by a yes/no question with a
    // 5000-character text.
    heron.injectEvent(HMD_OBJECT_SOURCE, kSourceId, HMD_EVENT_CHILD_ADDED, 0xDEAD0001);
    heron.injectEvent(HMD_OBJECT_SOURCE, kSourceId, HMD_EVENT_CHILD_REMOVED, 0xDEAD0002);
    heron.injectEvent(HMD_OBJECT_SOURCE, kSourceId, HMD_EVENT_VIDEO_ADDED, 7);
    heron.injectEvent(HMD_OBJECT_MODULE, 0, 0x7777, 0);
    heron.injectEvent(HMD_OBJECT_SOURCE, kSourceId, HMD_EVENT_CAPS_CHANGED, 0);
    heron.raiseUiRequest(HMD_UI_YES_NO, "Format the card?", std::string(5000, 'x'));
}

// Each lambda holds references into the FaultContext, so it must run while that context lives;
// FaultInjector::arm runs it at once.
std::vector<Fault> captureFaults(FaultContext& context) {
    heron_sim::Control& heron = context.heron;
    Random& random = context.random;
    Ledger& ledger = context.ledger;
    return {
        {"transfer refused",
         [&heron] {
             heron.failCommand(HMD_CMD_CAP_START, kCapability_Transfer, false, HMD_ERR_BUSY, 1);
         }},
        {"transfer fails at completion",
         [&heron] {
             // Unlike the refused start above, the start itself is accepted and the error arrives
             // with its completion.
             heron.failCompletion(HMD_CMD_CAP_START, kCapability_Transfer, HMD_ERR_TRANSFER, 1);
         }},
        {"oversized last piece",
         [&heron, &random] {
             heron_sim::DeliveryShape shape;
             // The last piece overruns by 1 to 70,000 bytes.
             shape.overrun = uint32_t(randomBetween(random, 1, 70000));
             heron.setDeliveryShape(shape);
         }},
        {"odd pieces",
         [&heron] {
             heron_sim::DeliveryShape shape;
             // Uneven piece sizes replace the usual delivery shape.
             shape.pieces = {1, 4093, 196609};
             heron.setDeliveryShape(shape);
         }},
        {"failing poll", [&heron] { heron.failPolls(HMD_ERR_BUSY, 1); }},
        {"no item", [&heron] { heron.setShotsCreateNoItem(true); }},
        {"capture refused",
         [&heron] {
             heron.failCommand(HMD_CMD_CAP_START, kCapability_Capture, false, HMD_ERR_BUSY, 1);
         }},
        {"late module",
         [&heron, &random] { heron.setCompletionDelayPolls(randomBetween(random, 1, 6)); }},
        {"start answered otherwise",
         [&heron, &random] {
             // The start is answered with HMD_PENDING or HMD_START_QUEUED, half and half, rather
             // than refused.
             heron.acceptCommandWith(HMD_CMD_CAP_START, 0, true,
                                     chance(random, 50) ? HMD_PENDING : HMD_START_QUEUED, 2);
         }},
        {"duplicate completion",
         [&heron] { heron.duplicateNextCompletion(HMD_CMD_CAP_START, kCapability_Transfer); }},
        {"unexpected events", [&heron] { unexpectedEvents(heron); }},
        {"unexpected item",
         [&heron, &ledger, &random] {
             // Four fixed bytes plus eight random ones, so items placed on different steps differ
             // in content.
             std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xD9};
             for (int i = 0; i < 8; ++i)
                 bytes.push_back(static_cast<unsigned char>(random()));
             // The new item's id goes to the ledger so the check treats it as placed on the camera
             // rather than as a lost shot.
             ledger.noteUntouched(heron.addItem(HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL,
                                                HMD_FILE_JPEG, false, bytes));
         }},
        {"oversized picture",
         [&heron, &random] { heron.setPictureSize(uint64_t(randomBetween(random, 4, 16)) << 20); }},
        {"thumbnail-only shot", [&heron] { heron.setNextItemKinds(HMD_DATA_KIND_THUMBNAIL); }},
    };
}

std::vector<Fault> movieStopFaults(FaultContext& context) {
    heron_sim::Control& heron = context.heron;
    Random& random = context.random;
    return {
        {"movie read fails",
         [&heron] {
             heron.failCommand(HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, false,
                               HMD_ERR_TRANSFER, 1);
         }},
        {"movie size unreadable",
         [&heron] {
             heron.failCommand(HMD_CMD_CAP_GET, kCapability_MovieData, false, HMD_ERR_BUSY, 1);
         }},
        {"hostile read length",
         [&heron, &random] {
             // Half the time one byte past kMovieReadBuffer, otherwise zero.
             heron.setMovieReadLength(chance(random, 50) ? kMovieReadBuffer + 1 : 0);
         }},
        {"no movie item", [&heron] { heron.setMovieCreatesNoItem(true); }},
        {"large movie", [&heron] { heron.setMovieSize(kLargeMovie); }},
        {"copy cancelled (Ctrl+C)",
         [&heron, &context] {
             heron.setMovieSize(kLargeMovie);
             // Read back through FaultInjector::cancelArmed; disarm clears it.
             context.cancelCopy = true;
         }},
        {"late module",
         [&heron, &random] { heron.setCompletionDelayPolls(randomBetween(random, 1, 6)); }},
        {"movie not deleted",
         [&heron] {
             // Refusing the remove command leaves the movie on the camera.
             heron.failCommand(HMD_CMD_CAP_START, kCapability_Remove, false, HMD_ERR_BUSY, 1);
         }},
    };
}

std::vector<Fault> liveViewFaults(FaultContext& context) {
    heron_sim::Control& heron = context.heron;
    Random& random = context.random;
    return {
        {"truncated frames",
         [&heron, &random] {
             heron.setTruncatedFrames(randomBetween(random, 1, 3),
                                      size_t(randomBetween(random, 0, 2000)));
         }},
        {"hostile frame header",
         [&heron, &random] {
             // The other half uses 1, 1, 65535, 65535 with the same last argument.
             if (chance(random, 50))
                 heron.setLiveViewHeader(0, 0, 900, 900, 2); // zero divisors
             else
                 heron.setLiveViewHeader(1, 1, 65535, 65535, 2);
         }},
        {"frame get fails",
         [&heron] {
             // Unlike the single refusals elsewhere, this passes 2 as the last argument.
             heron.failCommand(HMD_CMD_CAP_GET_ARRAY, kCapability_LiveViewFrame, false,
                               HMD_ERR_BUSY, 2);
         }},
        {"oversized frames", [&heron] { heron.setLiveViewSize(2048, 1365); }},
        {"late module",
         [&heron, &random] { heron.setCompletionDelayPolls(randomBetween(random, 1, 6)); }},
    };
}

} // namespace

// Switch and MovieStart have one-entry tables built here; the other phases use the tables above.
std::vector<Fault> heronFaults(Phase phase, FaultContext& context) {
    heron_sim::Control& heron = context.heron;
    switch (phase) {
    case Phase::Switch:
        return {{"hostile name lists", [&context] { hostileNameList(context); }}};
    case Phase::Capture:
        return captureFaults(context);
    case Phase::MovieStart:
        return {{"movie start refused", [&heron] {
                     heron.failCommand(HMD_CMD_CAP_SET, kCapability_MovieRecord, false,
                                       HMD_ERR_BUSY, 1);
                 }}};
    case Phase::MovieStop:
        return movieStopFaults(context);
    case Phase::LiveView:
        return liveViewFaults(context);
    }
    // Reached only for a value outside the enum, which gives FaultInjector::arm an empty table.
    return {};
}

// clearFaults comes first, then each setting a fault can change is set back: sizes and item kinds
// to 0, movie read length to -1, live view to 768 by 512.
void restoreHeron(heron_sim::Control& heron) {
    heron.clearFaults();
    heron.setDeliveryShape({});
    heron.setShotsCreateNoItem(false);
    heron.setPictureSize(0);
    heron.setNextItemKinds(0);
    heron.setMovieReadLength(-1);
    heron.setMovieCreatesNoItem(false);
    heron.setMovieSize(0);
    heron.setTruncatedFrames(0, 0);
    heron.setLiveViewSize(kLiveViewWidth, kLiveViewHeight);
}

} // namespace soak
