/*
 * Collects the data pieces that the module passes to dataProc for a Delivery's record, either into
 * one malloc buffer of the whole length or into a file of the shot. The record is found through
 * the token that the Delivery registered as its reference. The first piece prepares the target;
 * each later piece must match the first piece's total and stay within it. After the last piece the
 * file is kept and its name recorded, or the buffer passes to the window through heldPicture and
 * imageBuffer. A refused piece drops everything collected so far and blocks all later pieces.
 */
#include "data_delivery.h"

#include "capability_access.h"
#include "heron_state.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/fixed_text.h"
#include "state/shared_state.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Largest picture taken: a total beyond it is a broken description.
constexpr uint64_t kLargestPicture = uint64_t{1} << 30;

// The picture that imageBuffer was given by this driver; freed when the next one comes.
unsigned char* heldPicture = nullptr;

// The map holds addresses of records owned by the Delivery objects; it owns none of them.
std::unordered_map<uint64_t, DeliveryRecord*>& deliveries() {
    static std::unordered_map<uint64_t, DeliveryRecord*> records;
    return records;
}

uint64_t nextToken() {
    static uint64_t token = 0;
    return ++token;
}

struct Piece {
    uint64_t total;
    uint64_t length;
    bool removed;
};

// File data is counted in bytes; image data in rows times bytesPerRow. Example: total 100, length
// 10 and bytesPerRow 300 give 30000 and 3000 bytes.
Piece describePiece(const DataInfo& info) {
    if (info.kindFlags & HMD_INFO_FILE_DATA)
        return Piece{info.total, info.length, info.fileRemoved != 0};
    return Piece{uint64_t{info.total} * info.bytesPerRow, uint64_t{info.rows} * info.bytesPerRow,
                 info.imageRemoved != 0};
}

void logExit() {
    platform::debugPrintf("dataproc exiting transfered:%d fileto:%d\n", transfered, fileto);
}

void dropCollected(DeliveryRecord& record) {
    std::free(record.buffer);
    record.buffer = nullptr;
    record.file.reset();
}

// Once refused is set, dataProc answers HMD_ERR_INVALID_PARAMETER to every later piece.
int32_t refuse(DeliveryRecord& record, const char* why) {
    platform::debugPrintf("data piece refused: %s\n", why);
    dropCollected(record);
    record.refused = true;
    return HMD_ERR_INVALID_PARAMETER;
}

// Where the pieces go: a buffer of the whole length, or the shot's file for the kind and type
// of the data. The answer for the module when neither can be had, else HMD_OK.
int32_t prepareTarget(DeliveryRecord& record, const DataInfo& info, uint64_t total) {
    // The total fits in 32 bits because dataProc has already checked it against kLargestPicture.
    record.total = static_cast<uint32_t>(total);
    if (record.toFile) {
        const bool fileData = (info.kindFlags & HMD_INFO_FILE_DATA) != 0;
        // Without a shot no file is created, and the answer is HMD_ERR_FILE_CREATE.
        if (record.shot != nullptr)
            record.file = record.shot->createFile(
                {record.original, fileData ? fileTypeExtension(info.fileType) : ".raw",
                 pictureBaseName(info.kindFlags)});
        return record.file ? HMD_OK : HMD_ERR_FILE_CREATE;
    }
    record.buffer = static_cast<unsigned char*>(std::malloc(total));
    if (record.buffer == nullptr) {
        platform::stdPrintf("There is not enough memory.");
        return HMD_ERR_OUT_OF_MEMORY;
    }
    return HMD_OK;
}

// Bounds are checked by dataProc beforehand, so the memcpy stays inside the buffer.
int32_t takePiece(DeliveryRecord& record, const void* data, uint64_t length) {
    if (record.file) {
        if (!record.file->write(data, length)) {
            dropCollected(record);
            return HMD_ERR_FILE_CREATE;
        }
    } else if (record.buffer != nullptr) {
        std::memcpy(record.buffer + record.received, data, length);
    } else {
        platform::stdPrintf("There is not enough memory.");
        return HMD_ERR_OUT_OF_MEMORY;
    }
    record.received += static_cast<uint32_t>(length);
    return HMD_OK;
}

void handToWindow(DeliveryRecord& record) {
    // The previous picture is freed first; the buffer's ownership then moves to heldPicture.
    releaseDeliveredPicture();
    heldPicture = record.buffer;
    imageBuffer = record.buffer;
    imageBufferSize = record.total;
    record.buffer = nullptr;
}

// The last piece arrived: the file given its name (recorded for file data), or the buffer
// handed to the window.
int32_t completePicture(DeliveryRecord& record, const DataInfo& info) {
    // The file is closed whether or not keeping it succeeded.
    if (record.file) {
        const bool kept = record.file->keep();
        const std::string name = record.file->name();
        record.file.reset();
        if (!kept)
            return HMD_ERR_FILE_CREATE;
        if (info.kindFlags & HMD_INFO_FILE_DATA) {
            // Names beyond kSavedFileNameCount are not stored, but the index still grows.
            if (lastFileIndex >= 0 && lastFileIndex < kSavedFileNameCount)
                copyText(savedFileNames[lastFileIndex], name.c_str());
            ++lastFileIndex;
        }
    } else {
        handToWindow(record);
    }
    record.received = 0;
    // delivered makes dataProc refuse any further piece for this record.
    record.delivered = true;
    return HMD_OK;
}

} // namespace

// The choice between file and buffer is fixed here from fileto. The map stores record_'s address,
// so the destructor must remove it before the member goes.
Delivery::Delivery(naming::Shot* shot) : token_(nextToken()) {
    record_.toFile = fileto == 1;
    record_.shot = shot;
    deliveries()[token_] = &record_;
}

Delivery::~Delivery() {
    deliveries().erase(token_);
    dropCollected(record_);
}

void* Delivery::reference() const {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(token_));
}

const char* pictureBaseName(uint32_t kindFlags) {
    if (kindFlags & HMD_INFO_IMAGE)
        return "Image";
    return kindFlags & HMD_INFO_THUMBNAIL ? "Thumb" : "Unknown";
}

const char* fileTypeExtension(uint32_t fileType) {
    switch (fileType) {
    case HMD_FILE_JPEG:
        return ".jpg";
    case HMD_FILE_TIFF:
        return ".tif";
    case HMD_FILE_RAW:
        return ".hrw";
    case HMD_FILE_DDF:
        return ".ddf";
    // Unknown file types get the extension ".dat".
    default:
        return ".dat";
    }
}

void releaseDeliveredPicture() {
    if (heldPicture == nullptr)
        return;
    // imageBuffer is cleared only when it still points at the held picture.
    if (imageBuffer == heldPicture) {
        imageBuffer = nullptr;
        imageBufferSize = 0;
    }
    std::free(heldPicture);
    heldPicture = nullptr;
}

int32_t dataProc(void* reference, const DataInfo* info, const void* data) {
    noteModuleActivity();
    platform::debugPrintf("dataproc entered transfered:%d fileto:%d\n", transfered, fileto);
    const auto found =
        deliveries().find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(reference)));
    if (found == deliveries().end() || info == nullptr)
        return HMD_ERR_INVALID_PARAMETER;
    DeliveryRecord& record = *found->second;
    if (record.refused || record.delivered)
        return HMD_ERR_INVALID_PARAMETER;
    const Piece piece = describePiece(*info);
    if (piece.total == 0 || piece.total > kLargestPicture)
        return refuse(record, "total length");
    // Only the first piece prepares the target; a nonzero answer from prepareTarget goes back to
    // the module as it is.
    if (record.received == 0 && !record.file && record.buffer == nullptr)
        if (int32_t prepared = prepareTarget(record, *info, piece.total))
            return prepared;
    // Example: total 1000 with 600 received and a piece of 500: 500 > 400, so the piece is
    // refused.
    if (piece.total != record.total || piece.length > piece.total - record.received)
        return refuse(record, "beyond the picture's length");
    if (piece.length > 0 && data == nullptr)
        return refuse(record, "no data");
    if (int32_t taken = takePiece(record, data, piece.length))
        return taken;
    // More pieces are due, so the picture is not yet complete.
    if (record.received < piece.total) {
        logExit();
        return HMD_OK;
    }
    if (int32_t completed = completePicture(record, *info))
        return completed;
    transfered = 1;
    // The removed flag counts only for image data.
    if (piece.removed && (info->kindFlags & HMD_INFO_IMAGE))
        g_bFileRemoved = true;
    logExit();
    return HMD_OK;
}
