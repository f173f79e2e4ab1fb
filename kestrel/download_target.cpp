/*
 * Opens and closes one download's destination: openTarget makes a memory stream, or a session file
 * of the shot with a file stream on its partial path; finishTarget releases a file stream and
 * settles the file through abandon or keep, or hands a downloaded memory stream on to
 * publishMemoryImage.
 */
#include "download_target.h"

#include "delivered_image.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"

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

bool finishTarget(DownloadTarget& target, bool downloaded) {
    // No stream was made (the file could not be created, or stream creation failed), so there is
    // nothing to close.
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
    // The stream is not released here: publishMemoryImage holds it until releaseDeliveredImage.
    publishMemoryImage(target.stream);
    return true;
}
