// HeronCamera: the transfer of one item's image through the data procedure.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "data_delivery.h"
#include "heron_state.h"
#include "object_tree.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"

namespace {

constexpr uint32_t kImageDataId = HMD_DATA_KIND_IMAGE;

} // namespace

// The item's data object of that id, opened when it is not yet in the tree (saying so).
RefObj* HeronCamera::openDataObject(uint32_t itemId, uint32_t dataId, Say say, const char* opened,
                                    const char* notOpened) {
    RefObj* item = findItem(itemId);
    if (item == nullptr)
        return nullptr;
    if (RefObj* data = getRefFromId(item, dataId))
        return data;
    if (!addChild(item, dataId)) {
        say(notOpened);
        return nullptr;
    }
    say(opened);
    return getRefFromId(findItem(itemId), dataId);
}

std::string HeronCamera::originalName(uint32_t itemId) {
    const naming::Session& session = fileNamer->session();
    if (!session.nameTemplate || !session.nameTemplate->needsOriginal())
        return {};
    char name[HMD_TEXT_LENGTH] = {};
    RefObj* item = findItem(itemId);
    if (item == nullptr || !capGet(item, kCapability_Name, HMD_DATA_TEXT_PTR, name, sizeof name))
        return {};
    name[sizeof name - 1] = '\0';
    return name;
}

// Sets the image's data procedure, starts the transfer and waits for it: the module delivers
// the pieces during the polls. The data procedure is cleared again, and the item's nodes
// closed when the module removed the item after the transfer.
HeronCamera::Fetch HeronCamera::transferImage(uint32_t itemId, bool toFile) {
    g_bFileRemoved = false;
    RefObj* image = openDataObject(itemId, kImageDataId, sayStdout, "Image object is opened.",
                                   "Image object can't be opened.");
    if (image == nullptr)
        return Fetch::Failed;
    platform::stdPrintf("UlItemID : %04lx\n", static_cast<unsigned long>(itemId));
    platform::stdPrintf("ulDataType: %04lx\n", static_cast<unsigned long>(kImageDataId));
    Delivery delivery(shot ? &*shot : nullptr);
    delivery.record()->toFile = toFile;
    if (toFile)
        delivery.record()->original = originalName(itemId);
    PendingCommand pending(delivery.record());
    const CallbackRecord procedure{pointerValue(reinterpret_cast<const void*>(&dataProc)),
                                   pointerValue(delivery.reference())};
    if (!checkCapOperation(image, kCapability_DataProc, HMD_OP_SET) ||
        !capSetRecord(image, kCapability_DataProc, HMD_DATA_CALLBACK_PTR, &procedure,
                      sizeof procedure))
        return Fetch::Failed;
    image = getRefFromId(findItem(itemId), kImageDataId);
    const uint64_t imageSerial = image != nullptr ? image->serial : 0;
    if (image == nullptr || !capStart(image, kCapability_Transfer, pending, nullptr)) {
        platform::debugOutput("Command _CapStart failed\n");
        platform::stdPrintf("g_bFileRemoved is %s\n", g_bFileRemoved ? "true" : "false");
        return Fetch::Failed;
    }
    waitCompletion(imageSerial, pending, 1);
    image = getRefFromId(findItem(itemId), kImageDataId);
    if (image == nullptr || !capSetNone(image, kCapability_DataProc))
        return Fetch::Failed;
    if (g_bFileRemoved) {
        platform::stdPrintf("removing child ");
        removeChild(findItem(itemId), kImageDataId);
        removeChild(findSource(), itemId);
    }
    return delivery.record()->delivered ? Fetch::Delivered : Fetch::NoTransfer;
}
