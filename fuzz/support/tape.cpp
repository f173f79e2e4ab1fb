/*
 * Multi-byte fields are built from, or split into, single bytes, low byte first. Reading past the
 * end therefore gives zero for each missing byte, and the writer produces exactly the layout the
 * reader expects.
 */
#include "tape.h"

#include <algorithm>

namespace {

// For example, bytes 0x34 0x12 give the u16 0x1234; if the tape ends after 0x34, the missing byte
// reads as 0, giving 0x0034.
template <typename Value> Value readLittleEndian(TapeReader& tape) {
    Value value = 0;
    for (std::size_t i = 0; i < sizeof(Value); ++i)
        value |= static_cast<Value>(tape.u8()) << (8 * i);
    return value;
}

template <typename Value> void writeLittleEndian(TapeWriter& tape, Value value) {
    for (std::size_t i = 0; i < sizeof(Value); ++i)
        tape.u8(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// Past the end, the reader returns 0 and leaves the offset where it is.
uint8_t TapeReader::u8() {
    return offset_ < size_ ? data_[offset_++] : 0;
}

uint16_t TapeReader::u16() {
    return readLittleEndian<uint16_t>(*this);
}

uint32_t TapeReader::u32() {
    return readLittleEndian<uint32_t>(*this);
}

uint64_t TapeReader::u64() {
    return readLittleEndian<uint64_t>(*this);
}

std::vector<uint8_t> TapeReader::bytes() {
    const uint32_t length = u32();
    const std::size_t available = offset_ < size_ ? size_ - offset_ : 0;
    // The length is capped by what is left: a length of 10 with 4 bytes remaining returns those 4
    // bytes and leaves the tape exhausted.
    const std::size_t taken = std::min<std::size_t>(length, available);
    std::vector<uint8_t> result(data_ + offset_, data_ + offset_ + taken);
    offset_ += taken;
    return result;
}

void TapeWriter::u16(uint16_t value) {
    writeLittleEndian(*this, value);
}

void TapeWriter::u32(uint32_t value) {
    writeLittleEndian(*this, value);
}

void TapeWriter::u64(uint64_t value) {
    writeLittleEndian(*this, value);
}

void TapeWriter::bytes(const void* data, std::size_t length) {
    // The length prefix is a u32, so a length above that range is cut in the prefix while all the
    // bytes are still appended.
    u32(static_cast<uint32_t>(length));
    const auto* first = static_cast<const uint8_t*>(data);
    data_.insert(data_.end(), first, first + length);
}
