#include "data_delivery.h"

#include "capability_access.h"
#include "heron_state.h"
#include "numbered_file.h"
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

Piece describePiece(const DataInfo& info) {
    if (info.kindFlags & HMD_INFO_FILE_DATA)
        return Piece{info.total, info.length, info.fileRemoved != 0};
    return Piece{uint64_t{info.total} * info.bytesPerRow, uint64_t{info.rows} * info.bytesPerRow,
                 info.imageRemoved != 0};
}

void logExit() {
    platform::debugPrintf("dataproc exiting transfered:%d fileto:%d\n", transfered, fileto);
}

int32_t refuse(DeliveryRecord& record, const char* why) {
    platform::debugPrintf("data piece refused: %s\n", why);
    std::free(record.buffer);
    record.buffer = nullptr;
    record.received = 0;
    record.refused = true;
    return HMD_ERR_INVALID_PARAMETER;
}

void handToWindow(DeliveryRecord& record, uint32_t total) {
    releaseDeliveredPicture();
    heldPicture = record.buffer;
    imageBuffer = record.buffer;
    imageBufferSize = total;
    record.buffer = nullptr;
    record.received = 0;
}

// Writes the picture to the next free name; false when the file cannot be created or written.
bool writePictureFile(const DataInfo& info, const DeliveryRecord& record, uint32_t total,
                      std::string& name) {
    const bool fileData = (info.kindFlags & HMD_INFO_FILE_DATA) != 0;
    NumberedFile file(pictureBaseName(info.kindFlags),
                      fileData ? fileTypeExtension(info.fileType) : ".raw");
    if (!file.write(record.buffer, total) || !file.keep())
        return false;
    name = file.name();
    return true;
}

} // namespace

Delivery::Delivery() : token_(nextToken()) {
    deliveries()[token_] = &record_;
}

Delivery::~Delivery() {
    deliveries().erase(token_);
    std::free(record_.buffer);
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
    default:
        return ".dat";
    }
}

void releaseDeliveredPicture() {
    if (heldPicture == nullptr)
        return;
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
    if (record.refused)
        return HMD_ERR_INVALID_PARAMETER;
    const Piece piece = describePiece(*info);
    if (piece.total == 0 || piece.total > kLargestPicture)
        return refuse(record, "total length");
    if (record.received == 0 && record.buffer == nullptr) {
        record.buffer = static_cast<unsigned char*>(std::malloc(piece.total));
        record.capacity = record.buffer != nullptr ? static_cast<uint32_t>(piece.total) : 0;
    }
    if (record.buffer == nullptr) {
        platform::stdPrintf("There is not enough memory.");
        return HMD_ERR_OUT_OF_MEMORY;
    }
    if (piece.total != record.capacity || piece.length > piece.total - record.received)
        return refuse(record, "beyond the picture's length");
    if (piece.length > 0 && data == nullptr)
        return refuse(record, "no data");
    std::memcpy(record.buffer + record.received, data, piece.length);
    const auto total = static_cast<uint32_t>(piece.total);
    if (record.received + piece.length < piece.total) {
        record.received += static_cast<uint32_t>(piece.length);
        logExit();
        return HMD_OK;
    }
    if (fileto == 0) {
        handToWindow(record, total);
    } else {
        std::string name;
        if (!writePictureFile(*info, record, total, name))
            return HMD_ERR_FILE_CREATE;
        if ((info->kindFlags & HMD_INFO_FILE_DATA) && lastFileIndex >= 0 &&
            lastFileIndex < kSavedFileNameCount)
            copyText(savedFileNames[lastFileIndex], name.c_str());
        if (info->kindFlags & HMD_INFO_FILE_DATA)
            ++lastFileIndex;
        std::free(record.buffer);
        record.buffer = nullptr;
        record.received = 0;
    }
    record.delivered = true;
    transfered = 1;
    if (piece.removed && (info->kindFlags & HMD_INFO_IMAGE))
        g_bFileRemoved = true;
    logExit();
    return HMD_OK;
}
