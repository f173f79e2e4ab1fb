/*
 * Keeps the movie's real AVI bytes and, when it is made larger, only a JUNK chunk header after
 * them. read, all and hash treat every byte past stored_ as zero, so the padding never takes
 * memory.
 */
#include "movie_content.h"

#include "sim_media/content_hash.h"

#include <algorithm>
#include <cstring>

namespace heron_module {
namespace {

constexpr size_t kChunkHeader = 8;
constexpr uint64_t kLargestRiff = UINT32_MAX;

void putWord(sim_media::Bytes& bytes, size_t offset, uint64_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<unsigned char>(value >> (8 * index));
}

} // namespace

MovieContent::MovieContent(sim_media::Bytes avi, uint64_t size)
    : stored_(std::move(avi)), size_(size == 0 ? stored_.size() : size) {
    // A size at or below the AVI's length simply truncates the stored bytes.
    if (size_ <= stored_.size()) {
        stored_.resize(static_cast<size_t>(size_));
        return;
    }
    uint64_t padding = size_ - stored_.size();
    // Padding needs room for the 8-byte chunk header, a RIFF size that fits in 32 bits, and enough
    // stored bytes to hold the RIFF size field. Otherwise the bytes stay as they are and the rest
    // reads as zeros.
    if (padding < kChunkHeader || size_ - kChunkHeader > kLargestRiff || stored_.size() < 8)
        return;
    size_t junk = stored_.size();
    stored_.resize(junk + kChunkHeader);
    std::memcpy(stored_.data() + junk, "JUNK", 4);
    // The JUNK size counts the zeros after its header. With 1000 stored bytes and size 5000, the
    // padding is 4000, the chunk data is 3992 and the RIFF size becomes 4992.
    putWord(stored_, junk + 4, padding - kChunkHeader);
    putWord(stored_, 4, size_ - kChunkHeader);
}

size_t MovieContent::read(uint64_t offset, unsigned char* out, size_t length) const {
    if (offset >= size_)
        return 0;
    size_t count = static_cast<size_t>(std::min<uint64_t>(length, size_ - offset));
    size_t fromStored =
        offset < stored_.size() ? std::min(count, static_cast<size_t>(stored_.size() - offset)) : 0;
    if (fromStored != 0)
        std::memcpy(out, stored_.data() + offset, fromStored);
    // Bytes past stored_ are written as zeros.
    std::memset(out + fromStored, 0, count - fromStored);
    return count;
}

sim_media::Bytes MovieContent::all() const {
    sim_media::Bytes bytes(static_cast<size_t>(size_));
    read(0, bytes.data(), bytes.size());
    return bytes;
}

} // namespace heron_module

namespace heron_module {

uint64_t MovieContent::hash() const {
    sim_media::ContentHash hash;
    hash.add(stored_.data(), stored_.size());
    // The zeros are added by count, which gives the hash of all() without building it.
    hash.addZeros(size_ - stored_.size());
    return hash.value();
}

} // namespace heron_module
