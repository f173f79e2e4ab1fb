// KestrelCamera downloads: one camera item into a file of the session or into memory. The
// camera keeps its copy until the PC's copy is complete: a file under its final name, or the
// picture published for the window.
#include "kestrel_camera.h"

#include "delivered_image.h"
#include "download_target.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"
#include "state/transfer_progress.h"

namespace {

// Counts a download of the current capture and records its name.
void countDownload() {
    --filesRemaining;
    if (filesRemaining < kSavedFileNameCount)
        copyText(savedFileNames[filesRemaining], fname);
    if (filesRemaining == 0)
        downloadComplete = 1;
}

} // namespace

// The shot a file belongs to: the capture's while it expects files; else the shot of the file
// before when the camera named both alike apart from the extension, or a shot of its own.
naming::Shot& KestrelCamera::shotOf(const char* cameraFileName, bool expected) {
    if (expected && captureShot)
        return *captureShot;
    if (!otherShot || !otherShot->holds(cameraFileName))
        otherShot.emplace(*fileNamer, cameraName);
    return *otherShot;
}

// A picture of the camera's own shutter button is kept for fetchBodyShots, whatever a capture
// waits for (true: the driver holds the item now). A download that no capture expects goes to
// a file and is credited to none. A capture into
// memory keeps only the shot's last file there, for the window: the files before it (the raw
// file of a two-file quality) go to files, since the window shows one picture only.
bool KestrelCamera::downloadImage(KcsRef item) {
    platform::debugOutput("downloadImage called\n");
    const bool expected = filesRemaining > 0;
    DirectoryItemInfo info{};
    DownloadTarget target;
    if (KcsGetDirectoryItemInfo(item, &info) == KCS_OK) {
        info.fileName[sizeof info.fileName - 1] = '\0';
        if ((info.option & KCS_ITEM_OPTION_BODY_SHUTTER) != 0) {
            keepBodyShot(item);
            return true;
        }
        target = openTarget(info, fileto == 1 || !expected || filesRemaining > 1,
                            shotOf(info.fileName, expected));
    }

    bool downloaded = false;
    if (KcsSetProgressCallback(target.stream, transferProgressCallback, KCS_PROGRESS_PERIODICALLY,
                               fname) != KCS_OK)
        platform::debugOutput("KcsCreatexxxxStream error\n");
    else
        downloaded = KcsDownload(item, info.size, target.stream) == KCS_OK;

    if (!finishTarget(target, downloaded)) {
        platform::debugPrintf("download failed, [%s] kept on the camera\n", info.fileName);
        if (expected)
            downloadFailed = 1;
        return false;
    }
    if (KcsDownloadComplete(item) == KCS_OK)
        platform::debugOutput("downloadImage completed\n");
    else
        platform::debugOutput("download not complete\n");
    if (deleteAfterDownload && !fileNamer->session().keepOnCamera)
        KcsDeleteDirectoryItem(item);
    if (expected)
        countDownload();
    else
        platform::debugOutput("download not expected\n");
    return false;
}
