// A tape of answers: little-endian fields in a fixed order. Reading past the end gives zeros,
// so every input is a complete tape. The writer makes tapes in the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TapeReader {
  public:
    TapeReader() = default;
    TapeReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A u32 length, then that many bytes (fewer when the tape ends); returns them.
    std::vector<uint8_t> bytes();
    bool exhausted() const { return offset_ >= size_; }

  private:
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
};

class TapeWriter {
  public:
    void u8(uint8_t value) { data_.push_back(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void u64(uint64_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void bytes(const void* data, std::size_t length);
    void append(const std::vector<uint8_t>& raw) {
        data_.insert(data_.end(), raw.begin(), raw.end());
    }

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t> take() { return std::move(data_); }

  private:
    std::vector<uint8_t> data_;
};
