// HeronCamera: pictures taken with the camera's own shutter button. The camera lists them as
// new items like the program's own, marked by their shot origin; between commands the program
// asks for them (findBodyShots), and a command's wait passes them by.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "heron_state.h"
#include "object_tree.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cstring>

// The item's origin, read once: its node is opened when the camera's event has not opened it
// yet. An item without an origin, or that cannot be read, is the program's.
bool HeronCamera::isBodyShot(uint32_t itemId) {
    if (const auto known = itemOrigins.find(itemId); known != itemOrigins.end())
        return known->second != ItemOrigin::Program;
    RefObj* source = findSource();
    if (source == nullptr)
        return false;
    RefObj* item = getRefFromId(source, itemId);
    if (item == nullptr && addChild(source, itemId))
        item = getRefFromId(findSource(), itemId);
    uint32_t origin = HMD_SHOT_BY_PROGRAM;
    if (item == nullptr || getCapInfo(item, kCapability_ShotOrigin) == nullptr ||
        !capGet(item, kCapability_ShotOrigin, HMD_DATA_UINT32_PTR, &origin, sizeof origin))
        origin = HMD_SHOT_BY_PROGRAM;
    const bool body = origin == HMD_SHOT_ON_BODY;
    itemOrigins[itemId] = body ? ItemOrigin::BodyNew : ItemOrigin::Program;
    return body;
}

// The items on the camera when the watch begins are not new: they are left alone.
bool HeronCamera::findBodyShots() {
    RefObj* source = findSource();
    if (source == nullptr)
        return !bodyShotIds.empty();
    pollModule(source);
    std::vector<uint32_t> ids;
    const IdList read = readIdList(findSource(), kCapability_Children, ids);
    if (read == IdList::Failed)
        return !bodyShotIds.empty();
    if (!watchingBodyShots) {
        for (uint32_t id : ids)
            itemOrigins.emplace(id, ItemOrigin::Program);
        watchingBodyShots = true;
    }
    std::erase_if(itemOrigins, [&ids](const auto& entry) {
        return std::find(ids.begin(), ids.end(), entry.first) == ids.end();
    });
    for (uint32_t id : ids) {
        if (isBodyShot(id) && itemOrigins[id] == ItemOrigin::BodyNew) {
            itemOrigins[id] = ItemOrigin::BodyTaken;
            bodyShotIds.push_back(id);
        }
    }
    return !bodyShotIds.empty();
}

bool HeronCamera::fetchBodyShots(std::vector<std::string>& names) {
    bool fetched = true;
    while (!bodyShotIds.empty()) {
        const uint32_t id = bodyShotIds.front();
        bodyShotIds.pop_front();
        std::string name;
        if (fetchBodyShot(id, name))
            names.push_back(name);
        else
            fetched = false;
    }
    return fetched;
}

// The picture into a file of its shot (the pictures of one shot share its number). A picture
// in the camera's memory leaves it with its delivery; one on the card is removed once its file
// is complete, unless the session keeps the camera's copy.
bool HeronCamera::fetchBodyShot(uint32_t itemId, std::string& name) {
    RefObj* item = findItem(itemId);
    char original[HMD_TEXT_LENGTH] = {};
    if (item == nullptr ||
        !capGet(item, kCapability_Name, HMD_DATA_TEXT_PTR, original, sizeof original))
        return false;
    original[sizeof original - 1] = '\0';
    if (!bodyShot || !bodyShot->holds(original))
        bodyShot.emplace(*fileNamer, cameraName);
    lastFileIndex = 0;
    savedFileNames[0][0] = '\0';
    if (transferImage(itemId, true, &*bodyShot) != Fetch::Delivered) {
        platform::debugPrintf("picture of the camera's shutter button [%s] kept on the camera\n",
                              original);
        return false;
    }
    name.assign(savedFileNames[0], strnlen(savedFileNames[0], kSavedFileNameLength));
    if (!fileNamer->session().keepOnCamera && findItem(itemId) != nullptr) {
        if (!capStartAndWait(findItem(itemId), kCapability_Remove))
            platform::debugOutput("kCapability_Remove failed\n");
        removeChild(findSource(), itemId);
    }
    return true;
}

void HeronCamera::prepareForBodyShots() {
    const uint32_t target =
        fileNamer->session().keepOnCamera ? HMD_SAVE_TO_CARD : HMD_SAVE_TO_MEMORY;
    if (saveTarget == target)
        return;
    RefObj* source = findSource();
    if (source != nullptr && capSetValue(source, kCapability_SaveTarget, target))
        saveTarget = target;
}
