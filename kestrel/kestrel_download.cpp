// KestrelCamera downloads: one camera item into a file of the session or into memory. The
// camera keeps its copy until the PC's copy is complete: a file under its final name, or the
// picture published for the window.
#include "kestrel_camera.h"

#include "delivered_image.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"
#include "state/transfer_progress.h"

#include <memory>
#include <string>

namespace {

// Where one download goes: a session file written under a partial name until it is
// complete, or a memory stream for the window.
struct DownloadTarget {
    bool toFile = false;
    KcsRef stream = nullptr;
    std::unique_ptr<naming::SessionFile> file;
};

DownloadTarget openTarget(const DirectoryItemInfo& info, bool toFile, naming::Shot& shot) {
    DownloadTarget target;
    target.toFile = toFile;
    if (!toFile) {
        KcsCreateMemoryStream(0, &target.stream);
        return target;
    }
    target.file = shot.createFile({info.fileName, {}, {}});
    if (!target.file) {
        platform::debugPrintf("[%s] not written: %s\n", info.fileName,
                              shot.namer().lastProblem().c_str());
        return target;
    }
    copyText(fname, target.file->name().c_str());
    platform::debugPrintf("filename is [%s]->[%s]\n", info.fileName, fname);
    target.file->handOver();
    KcsCreateFileStream(target.file->partialPath().c_str(), KCS_DISPOSITION_CREATE_ALWAYS,
                        KCS_ACCESS_READ_WRITE, &target.stream);
    return target;
}

// Closes the target. True when the PC's copy is now complete: the file under its final name,
// which fname then holds (else no file is left behind), or the picture published for the
// window.
bool finishTarget(DownloadTarget& target, bool downloaded) {
    if (target.stream == nullptr)
        return false;
    if (target.toFile) {
        KcsRelease(target.stream);
        if (!downloaded) {
            target.file->abandon();
            return false;
        }
        if (!target.file->keep())
            return false;
        copyText(fname, target.file->name().c_str());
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

// The shot a file belongs to: the capture's while it expects files; else the shot of the file
// before when the camera named both alike apart from the extension, or a shot of its own.
naming::Shot& KestrelCamera::shotOf(const char* cameraFileName, bool expected) {
    if (expected && captureShot)
        return *captureShot;
    if (!otherShot || !otherShot->holds(cameraFileName))
        otherShot.emplace(*fileNamer, cameraName);
    return *otherShot;
}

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
        return;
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
}
