// The byte blocks that the stand-in cameras make: pictures, frames, movies and the pixels they
// are made from.
//
// A camera keeps its files on its card and renders in its own memory, outside the PC. The
// stand-ins do both in the program's process: in its heap, between the program's own blocks,
// the hundreds of megabytes a long shoot keeps on the cards would pin the heap's pages around
// the holes of the program's freed blocks. So a block of a page or more gets pages of its own,
// given back to the system when it is freed, and the stand-in counts what its blocks take.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace sim_media {

// Blocks of this many bytes and more get pages of their own; under AddressSanitizer every
// block stays on the heap, where each access is checked.
constexpr std::size_t kOwnPagesFrom = 4096;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnPages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif
#else
constexpr bool kOwnPages = true;
#endif

// Raw storage for `length` bytes; throws std::bad_alloc.
void* allocateBlock(std::size_t length);
// Gives back a block of allocateBlock, with the length it was asked for.
void freeBlock(void* block, std::size_t length) noexcept;
// What the blocks of this stand-in take now, in bytes: whole pages for those on pages of their
// own, their length for the others.
std::size_t blockBytesInUse() noexcept;

template <typename T> struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <typename U> BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocateBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { freeBlock(block, count * sizeof(T)); }

    template <typename U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

using Bytes = std::vector<unsigned char, BlockAllocator<unsigned char>>;
using SharedBytes = std::shared_ptr<const Bytes>;

// A copy in an ordinary vector, as the test controls hand bytes out; empty for none.
inline std::vector<unsigned char> plainCopy(const Bytes* bytes) {
    return bytes == nullptr ? std::vector<unsigned char>()
                            : std::vector<unsigned char>(bytes->begin(), bytes->end());
}

} // namespace sim_media
