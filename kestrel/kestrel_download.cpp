// KestrelCamera downloads: one camera item into a file in the working directory or into
// memory. The camera keeps its copy until the PC's copy is complete: a file under its final
// name, or the picture published for the window.
#include "kestrel_camera.h"

#include "delivered_image.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "safe_file_name.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"
#include "state/transfer_progress.h"

#include <string>

namespace {

// Where one download goes: a file written under a partial name until it is complete, or a
// memory stream for the window.
struct DownloadTarget {
    bool toFile = false;
    KcsRef stream = nullptr;
    std::string name; // the file's final name
    std::string partialPath;
};

DownloadTarget openTarget(const DirectoryItemInfo& info, bool toFile) {
    DownloadTarget target;
    target.toFile = toFile;
    if (!toFile) {
        KcsCreateMemoryStream(0, &target.stream);
        return target;
    }
    target.name = safeFileName(info.fileName);
    if (target.name.empty()) {
        platform::debugPrintf("unsafe file name [%s] not written\n", info.fileName);
        return target;
    }
    copyText(fname, target.name.c_str());
    platform::debugPrintf("filename is [%s]->[%s]\n", info.fileName, fname);
    target.partialPath = partialFileName(target.name);
    KcsCreateFileStream(target.partialPath.c_str(), KCS_DISPOSITION_CREATE_ALWAYS,
                        KCS_ACCESS_READ_WRITE, &target.stream);
    return target;
}

// Closes the target. True when the PC's copy is now complete: the file under its final name,
// which fname then holds (else no file is left behind), or the picture published for the
// window.
bool finishTarget(const DownloadTarget& target, bool downloaded) {
    if (target.stream == nullptr)
        return false;
    if (target.toFile) {
        KcsRelease(target.stream);
        const std::string written = finishPartialFile(target.partialPath, target.name, downloaded);
        if (written.empty())
            return false;
        copyText(fname, written.c_str());
        return true;
    }
    if (!downloaded) {
        KcsRelease(target.stream);
        return false;
    }
    publishMemoryImage(target.stream);
    return true;
}

// Counts a download of the current capture and records its name.
void countDownload() {
    --filesRemaining;
    if (filesRemaining < kSavedFileNameCount)
        copyText(savedFileNames[filesRemaining], fname);
    if (filesRemaining == 0)
        downloadComplete = 1;
}

} // namespace

// A download that no capture expects goes to a file and is credited to none. A capture into
// memory keeps only the shot's last file there, for the window: the files before it (the raw
// file of a two-file quality) go to files, since the window shows one picture only.
void KestrelCamera::downloadImage(KcsRef item) {
    platform::debugOutput("downloadImage called\n");
    const bool expected = filesRemaining > 0;
    DirectoryItemInfo info{};
    DownloadTarget target;
    if (KcsGetDirectoryItemInfo(item, &info) == KCS_OK) {
        info.fileName[sizeof info.fileName - 1] = '\0';
        target = openTarget(info, fileto == 1 || !expected || filesRemaining > 1);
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
        return;
    }
    if (KcsDownloadComplete(item) == KCS_OK)
        platform::debugOutput("downloadImage completed\n");
    else
        platform::debugOutput("download not complete\n");
    if (deleteAfterDownload)
        KcsDeleteDirectoryItem(item);
    if (expected)
        countDownload();
    else
        platform::debugOutput("download not expected\n");
}
