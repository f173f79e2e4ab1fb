/*
 * Implements the two stream kinds behind Stream::replace. A MemoryStream grows a malloc'd block,
 * and a FileStream writes through a C file opened for update. replace empties the stream, reserves
 * room and appends, stopping at the first error, using each kind's truncate, reserve and append.
 */
#include "stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace kestrel_sdk {
namespace {

// A memory stream always has a block, so that its pointer is valid even when empty.
constexpr size_t kMinimumCapacity = 64;

} // namespace

KcsError Stream::replace(const unsigned char* data, size_t length) {
    KcsError result = truncate();
    if (result == KCS_OK)
        result = reserve(length);
    if (result == KCS_OK)
        result = append(data, length);
    return result;
}

std::shared_ptr<MemoryStream> MemoryStream::create(uint64_t initialSize) {
    // Sizes beyond size_t, possible where it is 32 bits, fail instead of being cut down.
    if (initialSize > SIZE_MAX)
        return nullptr;
    std::shared_ptr<MemoryStream> stream(new MemoryStream());
    // Even a zero size allocates 64 bytes; e.g. 10 gives 64 and 1000 gives 1000.
    if (!stream->resize(std::max<size_t>(static_cast<size_t>(initialSize), kMinimumCapacity)))
        return nullptr;
    return stream;
}

MemoryStream::~MemoryStream() {
    std::free(data_);
}

bool MemoryStream::resize(size_t capacity) {
    // realloc keeps the old block on failure, so data_ and capacity_ stay valid when false is
    // returned.
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr)
        return false;
    data_ = static_cast<unsigned char*>(grown);
    capacity_ = capacity;
    return true;
}

KcsError MemoryStream::reserve(uint64_t total) {
    if (total > SIZE_MAX)
        return KCS_ERR_OUT_OF_MEMORY;
    if (total <= capacity_)
        return KCS_OK;
    return resize(static_cast<size_t>(total)) ? KCS_OK : KCS_ERR_OUT_OF_MEMORY;
}

KcsError MemoryStream::append(const unsigned char* data, size_t length) {
    // Checked before adding, so length_ + length cannot wrap.
    if (length > SIZE_MAX - length_)
        return KCS_ERR_OUT_OF_MEMORY;
    size_t needed = length_ + length;
    if (needed > capacity_) {
        // Growth doubles capacity, or takes exactly what is needed when that is more; e.g. 64
        // bytes holding 60 plus 10 more grow to 128.
        size_t doubled = capacity_ > SIZE_MAX / 2 ? SIZE_MAX : capacity_ * 2;
        if (!resize(std::max(needed, doubled)))
            return KCS_ERR_OUT_OF_MEMORY;
    }
    // A zero length skips memcpy, so a null data pointer never reaches it.
    if (length != 0)
        std::memcpy(data_ + length_, data, length);
    length_ = needed;
    return KCS_OK;
}

KcsError MemoryStream::truncate() {
    // The block is kept for reuse; only the length resets.
    length_ = 0;
    return KCS_OK;
}

std::shared_ptr<FileStream> FileStream::create(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "w+b");
    if (file == nullptr)
        return nullptr;
    return std::shared_ptr<FileStream>(new FileStream(file));
}

FileStream::~FileStream() {
    std::fclose(file_);
}

// Files need no room reserved, so this always succeeds.
KcsError FileStream::reserve(uint64_t) {
    return KCS_OK;
}

KcsError FileStream::append(const unsigned char* data, size_t length) {
    if (length != 0 && std::fwrite(data, 1, length, file_) != length)
        return KCS_ERR_FILE_IO;
    length_ += length;
    return KCS_OK;
}

KcsError FileStream::flush() {
    return std::fflush(file_) == 0 ? KCS_OK : KCS_ERR_FILE_IO;
}

KcsError FileStream::truncate() {
    // Buffered writes are flushed before the file is cut to zero. The rewind then makes the next
    // write start at offset 0.
    if (std::fflush(file_) != 0 || ftruncate(fileno(file_), 0) != 0)
        return KCS_ERR_FILE_IO;
    std::rewind(file_);
    length_ = 0;
    return KCS_OK;
}

} // namespace kestrel_sdk
