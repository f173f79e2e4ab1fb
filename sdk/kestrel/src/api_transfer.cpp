// C entry points: card items, streams, downloads and deletion from the card.
#include "api_support.h"
#include "handle_registry.h"
#include "kcsdk.h"
#include "sdk_state.h"
#include "stream.h"
#include "transfer.h"

#include <algorithm>
#include <cstring>

using namespace kestrel_sdk;

namespace {

// True while the item's serial is still on its camera's card or in its buffer, and false once the
// item was deleted or its buffered download was completed.
bool stillHeld(const ItemObject& item) {
    return sdk().devices[item.device].card.contains(item.item.serial);
}

} // namespace

extern "C" {

KcsError KcsGetDirectoryItemInfo(KcsRef item, DirectoryItemInfo* info) {
    if (KcsError result = beginCall("KcsGetDirectoryItemInfo", {handleArg(item)}))
        return result;
    std::shared_ptr<ItemObject> object = registry().find<ItemObject>(item);
    // Checks run in this order: the call's logging and faults, then the handle, then the output
    // pointer. So a null info with a bad handle reports the handle.
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    if (info == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    // Zeroing first leaves every unset field at 0 and ends fileName with a terminator, because the
    // copy below takes at most sizeof fileName - 1 bytes. Were the field 256 bytes, a
    // 300-character name would keep its first 255.
    std::memset(info, 0, sizeof *info);
    info->size = object->item.data->size();
    size_t nameLength = std::min(object->item.name.size(), sizeof info->fileName - 1);
    std::memcpy(info->fileName, object->item.name.data(), nameLength);
    info->format = object->item.format;
    info->option = object->item.bodyShutter ? KCS_ITEM_OPTION_BODY_SHUTTER : 0;
    return KCS_OK;
}

KcsError KcsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                             KcsRef* stream) {
    // The file name goes into the log as text, or as an empty string when it is null, so the call
    // is logged even before its arguments are checked.
    if (KcsError result =
            beginCall("KcsCreateFileStream", {valueArg(disposition), valueArg(access)},
                      fileName == nullptr ? std::string() : std::string(fileName)))
        return result;
    // Only the create-always disposition with read-write access is accepted, and any other
    // combination is refused after the call is logged.
    if (fileName == nullptr || stream == nullptr || disposition != KCS_DISPOSITION_CREATE_ALWAYS ||
        access != KCS_ACCESS_READ_WRITE)
        return KCS_ERR_INVALID_PARAMETER;
    std::shared_ptr<FileStream> file = FileStream::create(fileName);
    // A null stream from FileStream::create is reported as a file I/O failure.
    if (file == nullptr)
        return KCS_ERR_FILE_IO;
    *stream = registry().add(std::move(file));
    return KCS_OK;
}

KcsError KcsCreateMemoryStream(uint64_t initialSize, KcsRef* stream) {
    if (KcsError result =
            beginCall("KcsCreateMemoryStream", {valueArg(static_cast<long long>(initialSize))}))
        return result;
    if (stream == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    std::shared_ptr<MemoryStream> memory = MemoryStream::create(initialSize);
    // A null MemoryStream is reported as out of memory.
    if (memory == nullptr)
        return KCS_ERR_OUT_OF_MEMORY;
    *stream = registry().add(std::move(memory));
    return KCS_OK;
}

KcsError KcsSetProgressCallback(KcsRef ref, KcsProgressCallback callback, uint32_t option,
                                void* context) {
    if (KcsError result = beginCall("KcsSetProgressCallback", {handleArg(ref), valueArg(option)}))
        return result;
    std::shared_ptr<Stream> stream = registry().find<Stream>(ref);
    if (stream == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    // Only periodic progress is accepted, and the callback and context are kept on the stream
    // object itself.
    if (option != KCS_PROGRESS_PERIODICALLY)
        return KCS_ERR_INVALID_PARAMETER;
    stream->progressCallback = callback;
    stream->progressContext = context;
    return KCS_OK;
}

KcsError KcsDownload(KcsRef item, uint64_t size, KcsRef stream) {
    if (KcsError result =
            beginCall("KcsDownload",
                      {handleArg(item), valueArg(static_cast<long long>(size)), handleArg(stream)}))
        return result;
    // Held here so that a callback releasing the handles cannot free them mid-transfer.
    std::shared_ptr<ItemObject> source = registry().find<ItemObject>(item);
    std::shared_ptr<Stream> target = registry().find<Stream>(stream);
    if (source == nullptr || target == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    // The item handle can outlive its file. Once the file was deleted or its buffered download
    // completed, the download fails with KCS_ERR_TRANSFER rather than an invalid handle.
    if (!stillHeld(*source))
        return KCS_ERR_TRANSFER;
    return transferItem(*source, size, *target);
}

// A picture kept for the PC leaves the camera's buffer; items on the card stay.
KcsError KcsDownloadComplete(KcsRef item) {
    if (KcsError result = beginCall("KcsDownloadComplete", {handleArg(item)}))
        return result;
    std::shared_ptr<ItemObject> object = registry().find<ItemObject>(item);
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    CameraCard& card = sdk().devices[object->device].card;
    const CardItem* held = card.find(object->item.serial);
    // Card items are left as they are, and an item already gone is no error, so completing twice
    // still returns KCS_OK.
    if (held != nullptr && held->storage == Storage::Buffer)
        card.remove(held->serial);
    return KCS_OK;
}

KcsError KcsGetPointer(KcsRef stream, void** pointer) {
    if (KcsError result = beginCall("KcsGetPointer", {handleArg(stream)}))
        return result;
    std::shared_ptr<Stream> object = registry().find<Stream>(stream);
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    if (pointer == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    // Streams without a memory pointer answer KCS_ERR_NOT_SUPPORTED and leave *pointer untouched.
    if (object->pointer() == nullptr)
        return KCS_ERR_NOT_SUPPORTED;
    *pointer = object->pointer();
    return KCS_OK;
}

KcsError KcsGetLength(KcsRef stream, uint64_t* length) {
    if (KcsError result = beginCall("KcsGetLength", {handleArg(stream)}))
        return result;
    std::shared_ptr<Stream> object = registry().find<Stream>(stream);
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    if (length == nullptr)
        return KCS_ERR_INVALID_PARAMETER;
    *length = object->length();
    return KCS_OK;
}

KcsError KcsDeleteDirectoryItem(KcsRef item) {
    if (KcsError result = beginCall("KcsDeleteDirectoryItem", {handleArg(item)}))
        return result;
    std::shared_ptr<ItemObject> object = registry().find<ItemObject>(item);
    if (object == nullptr)
        return KCS_ERR_INVALID_HANDLE;
    bool removed = sdk().devices[object->device].card.remove(object->item.serial);
    // A second delete of the same item, or a delete of an item already completed from the buffer,
    // finds no serial and returns KCS_ERR_INVALID_PARAMETER.
    return removed ? KCS_OK : KCS_ERR_INVALID_PARAMETER;
}

} // extern "C"
