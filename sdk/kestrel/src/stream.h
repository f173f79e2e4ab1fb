// Streams the program downloads into: growing memory buffers and files on the PC.
// UI thread only.
#pragma once

#include "camera_card.h"
#include "kcsdk.h"
#include "sdk_object.h"

#include <cstdio>
#include <memory>

namespace kestrel_sdk {

class Stream : public KcsObject {
  public:
    static constexpr ObjectKind kKind = ObjectKind::Stream;
    Stream() : KcsObject(kKind) {}

    // Makes room for total bytes so that appending up to it does not reallocate.
    virtual KcsError reserve(uint64_t total) = 0;
    virtual KcsError append(const unsigned char* data, size_t length) = 0;
    // Empties the stream (live view replaces the previous frame).
    virtual KcsError truncate() = 0;
    virtual uint64_t length() const = 0;
    // The bytes of a memory stream; null for a file.
    virtual unsigned char* pointer() = 0;
    // Hands written bytes on to the file system.
    virtual KcsError flush() { return KCS_OK; }

    KcsError replace(const unsigned char* data, size_t length);

    KcsProgressCallback progressCallback = nullptr;
    void* progressContext = nullptr;
};

// Bytes in one malloc'ed block that doubles when it grows; new room is not initialised.
class MemoryStream : public Stream {
  public:
    // Null when the initial block cannot be allocated.
    static std::shared_ptr<MemoryStream> create(uint64_t initialSize);
    ~MemoryStream() override;

    KcsError reserve(uint64_t total) override;
    KcsError append(const unsigned char* data, size_t length) override;
    KcsError truncate() override;
    uint64_t length() const override { return length_; }
    unsigned char* pointer() override { return data_; }

  private:
    MemoryStream() = default;
    bool resize(size_t capacity);

    unsigned char* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

// A file created (or replaced) under the name given; closed when the stream is freed.
class FileStream : public Stream {
  public:
    // Null when the file cannot be created.
    static std::shared_ptr<FileStream> create(const char* fileName);
    ~FileStream() override;

    KcsError reserve(uint64_t total) override;
    KcsError append(const unsigned char* data, size_t length) override;
    KcsError truncate() override;
    uint64_t length() const override { return length_; }
    unsigned char* pointer() override { return nullptr; }
    KcsError flush() override;

  private:
    explicit FileStream(std::FILE* file) : file_(file) {}

    std::FILE* file_;
    uint64_t length_ = 0;
};

} // namespace kestrel_sdk
