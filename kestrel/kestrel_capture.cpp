// KestrelCamera captures: the take-picture command, the object events and the downloads of
// the items they announce, into memory or into files in the working directory.
#include "kestrel_camera.h"

#include "state/fixed_text.h"
#include "state/shared_state.h"
#include "state/transfer_progress.h"
#include "kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "safe_file_name.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Time of the last sign of life from the camera during a capture wait.
Clock::time_point lastCameraActivity;

void noteCameraActivity() {
    lastCameraActivity = Clock::now();
}

// Releases the memory stream of the previous picture; the window has shown its copy by now.
void releaseDeliveredImage() {
    if (imageStreamRef != nullptr)
        KcsRelease(imageStreamRef);
    imageStreamRef = nullptr;
    imageBuffer = nullptr;
    imageBufferSize = 0;
}

// The shot expects at least one file, whatever the quality change has said so far.
int32_t expectedFiles() {
    return std::max<int32_t>(imagesPerShot, 1);
}

// Counts a finished download and records its name; a download that was not expected is
// neither counted nor recorded.
void countDownload() {
    if (filesRemaining <= 0) {
        platform::debugOutput("download not expected\n");
        return;
    }
    --filesRemaining;
    if (filesRemaining < kSavedFileNameCount) {
        copyText(savedFileNames[filesRemaining], fname);
    }
    if (filesRemaining == 0)
        downloadComplete = 1;
}

// Reads the delivered bytes of a memory stream into imageBuffer and imageBufferSize.
void publishMemoryImage(KcsRef stream) {
    if (stream != nullptr && stream != imageStreamRef) {
        releaseDeliveredImage();
        imageStreamRef = stream;
    }
    void* address = nullptr;
    if (KcsGetPointer(stream, &address) != KCS_OK) {
        platform::stdPrintf("error occured in KcsGetPointer");
        address = nullptr;
    }
    imageBuffer = static_cast<unsigned char*>(address);
    uint64_t length = 0;
    if (KcsGetLength(stream, &length) != KCS_OK) {
        platform::stdPrintf("error occured in KcsGetLength");
        length = 0;
    } else {
        platform::stdPrintf("size %04llx", static_cast<unsigned long long>(length));
    }
    imageBufferSize = static_cast<uint32_t>(length);
    platform::stdPrintf("buffer address :%p size %ld\n", static_cast<void*>(imageBuffer),
                        static_cast<long>(imageBufferSize));
}

} // namespace

void KestrelCamera::takePicture() {
    fileto = 0;
    captureOk = 0;
    filesRemaining = expectedFiles();
    deleteAfterDownload = 0;
    releaseDeliveredImage();
    if (setSaveTo(KCS_SAVE_TO_HOST) != KCS_OK)
        platform::stdPutLine("can't setup saveto target to host");
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("can't setup host capacity \n");
    downloadComplete = 0;
    if (KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0) != KCS_OK) {
        platform::debugOutput("can't takepicture\n");
        return;
    }
    captureOk = waitForDownloads() ? 1 : 0;
}

void KestrelCamera::takePictureToFile() {
    captureOk = 0;
    filesRemaining = expectedFiles();
    releaseDeliveredImage();
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("set size of host error\n");
    deleteAfterDownload = 0;
    if (setSaveTo(KCS_SAVE_TO_HOST) != KCS_OK)
        platform::debugOutput("can't setup saveto target to host\n");
    fileto = 1;
    downloadComplete = 0;
    if (giveHostCapacity() != KCS_OK)
        platform::debugOutput("set size of host error\n");
    if (KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0) != KCS_OK)
        return;
    captureOk = waitForDownloads() ? 1 : 0;
}

bool KestrelCamera::waitForDownloads() {
    const auto limit = std::chrono::milliseconds(downloadTimeoutMs);
    platform::PeriodicWake wake(std::clamp(downloadTimeoutMs / 4, 10, 1000));
    noteCameraActivity();
    while (platform::waitMessage()) {
        if (downloadComplete)
            return true;
        if (Clock::now() - lastCameraActivity > limit) {
            platform::debugOutput("download wait timed out\n");
            return false;
        }
    }
    return false;
}

KcsError KestrelCamera::handleObjectEvent(uint32_t event, KcsRef item, void*) {
    noteCameraActivity();
    platform::debugOutput("handle object event called\n");
    if (event == KCS_EVENT_ITEM_CREATED) {
        downloadImage(item);
    } else if (event == KCS_EVENT_ITEM_TRANSFER_REQUEST) {
        platform::debugOutput("diritem transfer raised\n");
        downloadImage(item);
    }
    if (item != nullptr)
        KcsRelease(item);
    noteCameraActivity();
    return 0;
}

void KestrelCamera::downloadImage(KcsRef item) {
    KcsRef stream = nullptr;
    std::string partialPath;
    platform::debugOutput("downloadImage called\n");

    DirectoryItemInfo info{};
    if (KcsGetDirectoryItemInfo(item, &info) == KCS_OK) {
        info.fileName[sizeof info.fileName - 1] = '\0';
        if (fileto == 1) {
            const std::string name = safeFileName(info.fileName);
            if (name.empty()) {
                platform::debugPrintf("unsafe file name [%s] not written\n", info.fileName);
            } else {
                copyText(fname, name.c_str());
                platform::debugPrintf("filename is [%s]->[%s]\n", info.fileName, fname);
                partialPath = partialFileName(name);
                KcsCreateFileStream(partialPath.c_str(), KCS_DISPOSITION_CREATE_ALWAYS,
                                    KCS_ACCESS_READ_WRITE, &stream);
            }
        } else {
            KcsCreateMemoryStream(0, &stream);
        }
    }

    bool downloaded = false;
    if (KcsSetProgressCallback(stream, transferProgressCallback, KCS_PROGRESS_PERIODICALLY,
                               fname) != KCS_OK) {
        platform::debugOutput("KcsCreatexxxxStream error\n");
    } else if (KcsDownload(item, info.size, stream) == KCS_OK) {
        downloaded = true;
        if (KcsDownloadComplete(item) == KCS_OK)
            platform::debugOutput("downloadImage completed\n");
        else
            platform::debugOutput("download not complete\n");
    }

    if (fileto == 0)
        publishMemoryImage(stream);
    if (deleteAfterDownload)
        KcsDeleteDirectoryItem(item);
    if (fileto == 1 && stream != nullptr) {
        KcsRelease(stream);
        downloaded = finishPartialFile(partialPath, fname, downloaded);
    }
    if (downloaded)
        countDownload();
}
