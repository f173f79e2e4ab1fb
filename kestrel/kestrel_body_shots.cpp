// KestrelCamera: pictures taken with the camera's own shutter button. The camera announces
// them by transfer requests at any time, inside a command's wait too; the driver keeps their
// items and fetches them into the session once no command runs, so a command's wait never
// takes them for its own.
#include "kestrel_camera.h"

#include "download_target.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "state/shared_state.h"
#include "state/transfer_progress.h"

#include <cstring>

void KestrelCamera::keepBodyShot(KcsRef item) {
    platform::debugOutput("picture of the camera's shutter button waits\n");
    bodyShotItems.push_back(item);
    if (bodyShotArrived)
        bodyShotArrived();
}

bool KestrelCamera::fetchBodyShots(std::vector<std::string>& names) {
    bool fetched = true;
    while (!bodyShotItems.empty()) {
        KcsRef item = bodyShotItems.front();
        bodyShotItems.pop_front();
        std::string name;
        if (fetchBodyShot(item, name))
            names.push_back(name);
        else
            fetched = false;
        KcsRelease(item);
    }
    return fetched;
}

// The picture into a file of its shot (the pictures of one shot share its number); the
// camera lets go of it only once the file is complete under its final name.
bool KestrelCamera::fetchBodyShot(KcsRef item, std::string& name) {
    DirectoryItemInfo info{};
    if (KcsGetDirectoryItemInfo(item, &info) != KCS_OK)
        return false;
    info.fileName[sizeof info.fileName - 1] = '\0';
    DownloadTarget target = openTarget(info, true, shotOf(info.fileName, false));
    bool downloaded = false;
    if (KcsSetProgressCallback(target.stream, transferProgressCallback, KCS_PROGRESS_PERIODICALLY,
                               fname) == KCS_OK)
        downloaded = KcsDownload(item, info.size, target.stream) == KCS_OK;
    if (!finishTarget(target, downloaded)) {
        platform::debugPrintf("download failed, [%s] kept on the camera\n", info.fileName);
        return false;
    }
    name.assign(fname, strnlen(fname, kFileNameLength));
    KcsDownloadComplete(item);
    if (!fileNamer->session().keepOnCamera)
        KcsDeleteDirectoryItem(item);
    return true;
}

void KestrelCamera::prepareForBodyShots() {
    if (camera == nullptr || saveTarget == pictureTarget())
        return;
    if (setSaveTo(pictureTarget()) != KCS_OK || giveHostCapacity() != KCS_OK)
        platform::debugOutput("can't setup saveto target for the camera's own shots\n");
}
