// HeronCamera captures: the shutter, then each picture of the shot fetched from the camera's
// new items and delivered through the data procedure into memory or into numbered files; and
// shots that stay on the camera card.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "data_delivery.h"
#include "heron_state.h"
#include "object_tree.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"
#include "wait_pacer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kAfterShutterMs = 800;
constexpr int kPausesAfterShutter = kAfterShutterMs / WaitPacer::kPauseMs;

bool contains(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void listItems(const std::vector<uint32_t>& ids, Say say) {
    for (size_t i = 0; i < ids.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%d. Internal ID = %08X\n", static_cast<int>(i + 1),
                      ids[i]);
        say(line);
    }
    if (ids.size() == 1)
        platform::stdPrintf("0. Exit\nSelect (1, 0)\n>");
    else
        platform::stdPrintf("0. Exit\nSelect (1-%d, 0)\n>", static_cast<int>(ids.size()));
}

// The picture's transfer ends inside its completion wait (the module delivers only within
// the polls): the windows get their pending paint and close, nothing else, and the wait is
// over. False when the transfer is not marked done or the window closed meanwhile, so that
// the shot's further pictures stay on the camera.
bool waitForTransfered() {
    platform::RestrictedDispatch dispatch;
    dispatch.dispatch();
    return transfered != 0 && !platform::quitRequested();
}

// The camera's time to store the shot, paced like any wait for the module; cut short when the
// window closes.
void pauseAfterShutter() {
    WaitPacer pacer;
    for (int pause = 0; pause < kPausesAfterShutter && !platform::quitRequested(); ++pause)
        pacer.pause();
}

// Where the camera keeps a shot's pictures until they are fetched: on its card when the
// session keeps the camera's copy, else in its memory.
uint32_t fetchTarget(const naming::FileNamer& namer) {
    return namer.session().keepOnCamera ? HMD_SAVE_TO_CARD : HMD_SAVE_TO_MEMORY;
}

} // namespace

// A two-file quality writes the shot's first picture to a file: its name goes to the first
// entry of savedFileNames, as with a capture to file.
void HeronCamera::takePicture() {
    fileto = 0;
    captureOk = 0;
    transfered = 0;
    lastFileIndex = 0;
    captureAndDownload();
}

void HeronCamera::takePictureToFile() {
    fileto = 1;
    captureOk = 0;
    transfered = 0;
    lastFileIndex = 0;
    captureAndDownload();
}

// The camera writes the shot to its card; the capture is done once the card lists each of the
// shot's files, so that no later shot takes them for its own.
void HeronCamera::takePictureToCard() {
    captureOk = 0;
    if (!releaseShutter(kCapability_Capture, HMD_SAVE_TO_CARD))
        return;
    for (int32_t n = std::max<int32_t>(imagesPerShot, 1); n > 0; --n) {
        const uint32_t itemId = waitForNewItem(itemsBeforeShot, itemWaitLimitMs, sayDebug);
        if (itemId == 0)
            return;
        itemsTaken.push_back(itemId);
    }
    captureOk = 1;
}

// The first half of a two-camera capture: captureOk stays 0 until downloadCaptured has
// fetched the shot's pictures.
void HeronCamera::triggerCapture() {
    captureOk = 0;
    lastFileIndex = 0;
    shutterReleased = releaseShutter(
        fileNamer->session().keepOnCamera ? kCapability_Capture : kCapability_CaptureToMemory,
        fetchTarget(*fileNamer));
}

// A shutter that was refused or failed made no picture: nothing to wait for.
void HeronCamera::downloadCaptured() {
    if (!shutterReleased)
        return;
    shutterReleased = false;
    downloadLoop();
}

void HeronCamera::captureAndDownload() {
    releaseDeliveredPicture();
    if (!releaseShutter(kCapability_Capture, fetchTarget(*fileNamer)))
        return;
    if (RefObj* source = findSource())
        pollModule(source);
    pauseAfterShutter();
    downloadLoop();
}

// The camera keeps the next pictures in its memory, or writes them to its card (a shot to the
// card, or a session that keeps the camera's copy); the items already on the camera are
// remembered, so that only the shot's own pictures are fetched. False, with "cature error",
// when the camera refused the shutter or failed it in its completion.
bool HeronCamera::releaseShutter(uint32_t command, uint32_t target) {
    itemsTaken.clear();
    itemsBeforeShot.clear();
    shutterResult = HMD_OK;
    shot.emplace(*fileNamer, cameraName);
    if (RefObj* source = findSource()) {
        const bool set = capSetValue(source, kCapability_SaveTarget, target) != 0;
        saveTarget = set ? target : UINT32_MAX;
        if (!set)
            platform::debugOutput(target == HMD_SAVE_TO_MEMORY ? "set save to sdram failed\n"
                                                               : "set save to card failed\n");
    }
    if (RefObj* source = findSource())
        readIdList(source, kCapability_Children, itemsBeforeShot);
    if (!capStartAndWait(findSource(), command, &shutterResult)) {
        platform::debugOutput("cature error\n");
        captureOk = 0;
        return false;
    }
    return true;
}

int HeronCamera::capStartAndWait(RefObj* node, uint32_t capability, int32_t* startAnswer) {
    if (node == nullptr || getCapInfo(node, capability) == nullptr)
        return 0;
    const uint64_t serial = node->serial;
    PendingCommand pending;
    if (!capStart(node, capability, pending, startAnswer))
        return 0;
    if (!waitCompletion(serial, pending, 1))
        return 0;
    return completionSucceeded(pending.result()) ? 1 : 0;
}

// Each picture of the shot: fetched, then the windows' pending paint and close let through
// before the next. A picture that was not delivered fails the capture, and so does a picture of the
// shot left on the camera after the expected ones. A capture into memory keeps only the shot's
// last picture there, for the window: the pictures before it (the raw file of a two-file
// quality) go to files, since the window shows one picture only.
void HeronCamera::downloadLoop() {
    for (int32_t n = std::max<int32_t>(imagesPerShot, 1); n > 0; --n) {
        const Fetch fetched = fetchPicture(fileto == 1 || n > 1);
        if (fetched == Fetch::Failed)
            return;
        platform::debugOutput("entering waiting download loop\n");
        const bool waited = fetched == Fetch::Delivered && waitForTransfered();
        platform::debugOutput("exiting waiting download loop\n");
        if (!waited) {
            if (fetched != Fetch::Delivered)
                platform::debugOutput("picture not delivered\n");
            captureOk = 0;
            return;
        }
    }
    if (shotLeftOnCamera()) {
        platform::debugOutput("picture of the shot left on the camera\n");
        captureOk = 0;
        return;
    }
    captureOk = 1;
}

// Whether the camera lists a new item that the shot did not fetch: a shot that made more files
// than expected (a quality that could not be read). A list that cannot be read tells nothing.
bool HeronCamera::shotLeftOnCamera() {
    RefObj* source = findSource();
    std::vector<uint32_t> ids;
    if (source == nullptr || readIdList(source, kCapability_Children, ids) != IdList::Read)
        return false;
    return std::any_of(ids.begin(), ids.end(), [this](uint32_t id) {
        return !contains(itemsBeforeShot, id) && !contains(itemsTaken, id) && !isBodyShot(id);
    });
}

// The first item that is not among those before and was not fetched yet; 0 when the camera
// reports none within limitMs, or when the window closes meanwhile. The ids read are listed
// through say.
uint32_t HeronCamera::waitForNewItem(const std::vector<uint32_t>& before, int limitMs, Say say) {
    WaitPacer pacer;
    for (;;) {
        RefObj* source = findSource();
        if (source == nullptr)
            return 0;
        std::vector<uint32_t> ids;
        const IdList read = readIdList(source, kCapability_Children, ids);
        if (read == IdList::Failed)
            return 0;
        if (read == IdList::NoElements) {
            say("There is no Item object.\n0. Exit\n>");
            return 0;
        }
        for (uint32_t id : ids) {
            if (!contains(before, id) && !contains(itemsTaken, id) && !isBodyShot(id)) {
                listItems(ids, say);
                return id;
            }
        }
        platform::debugOutput("There is no item.\n");
        if (platform::quitRequested())
            return 0;
        if (pacer.elapsed() >= std::chrono::milliseconds(limitMs)) {
            platform::debugOutput("no new item from the camera\n");
            return 0;
        }
        pacer.pause();
    }
}

HeronCamera::Fetch HeronCamera::fetchPicture(bool toFile) {
    const CapInfo* children = getCapInfo(findSource(), kCapability_Children);
    if (children == nullptr) {
        platform::debugOutput("error in Get cap info\n");
        return Fetch::Failed;
    }
    if (children->type != HMD_CAP_TYPE_LIST || !(children->operations & HMD_OP_GET))
        return Fetch::Failed;
    const uint32_t itemId = waitForNewItem(itemsBeforeShot, itemWaitLimitMs, sayDebug);
    if (itemId == 0)
        return Fetch::Failed;
    itemsTaken.push_back(itemId);
    RefObj* item =
        openItem(itemId, sayDebug, "Item object is opened.\n", "Item object can't be opened.\n");
    if (item == nullptr)
        return Fetch::Failed;
    uint32_t kinds = 0;
    if (!checkCapOperation(item, kCapability_DataKinds, HMD_OP_GET) ||
        !capGet(item, kCapability_DataKinds, HMD_DATA_UINT32_PTR, &kinds, sizeof kinds))
        return Fetch::Failed;
    if (!(kinds & HMD_DATA_KIND_IMAGE))
        return Fetch::NoTransfer;
    return transferImage(itemId, toFile, shot ? &*shot : nullptr);
}

// The item's node, opened when it is not yet in the tree (saying so through say).
RefObj* HeronCamera::openItem(uint32_t itemId, Say say, const char* opened, const char* notOpened) {
    RefObj* source = findSource();
    if (source == nullptr)
        return nullptr;
    if (RefObj* item = getRefFromId(source, itemId))
        return item;
    if (!addChild(source, itemId)) {
        say(notOpened);
        return nullptr;
    }
    say(opened);
    return getRefFromId(findSource(), itemId);
}

void sayDebug(const char* text) {
    platform::debugOutput(text);
}

void sayStdout(const char* text) {
    platform::stdPrintf("%s", text);
}

RefObj* HeronCamera::findItem(uint32_t itemId) {
    return getRefFromId(findSource(), itemId);
}
