/*
 * Hands out memory blocks from operator new or, when kOwnPages is set and the length reaches
 * kOwnPagesFrom, as anonymous pages of their own, and keeps a count of the bytes taken. freeBlock
 * needs the same length that allocateBlock got, because that length alone picks the path and the
 * page-rounded size to release.
 */
#include "sim_media/bytes.h"

#include <atomic>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace sim_media {
namespace {

// Blocks are made and freed on the camera's threads and the program's.
std::atomic<std::size_t> bytesInUse{0};

bool onOwnPages(std::size_t length) {
    return kOwnPages && length >= kOwnPagesFrom;
}

std::size_t pagesFor(std::size_t length) {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes take 8192, and that is what the
    // count records.
    return (length + page - 1) / page * page;
}

} // namespace

void* allocateBlock(std::size_t length) {
    if (!onOwnPages(length)) {
        void* block = ::operator new(length);
        bytesInUse += length;
        return block;
    }
    const std::size_t mapped = pagesFor(length);
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    bytesInUse += mapped;
    return block;
}

void freeBlock(void* block, std::size_t length) noexcept {
    if (!onOwnPages(length)) {
        ::operator delete(block);
        bytesInUse -= length;
        return;
    }
    const std::size_t mapped = pagesFor(length);
    munmap(block, mapped);
    bytesInUse -= mapped;
}

std::size_t blockBytesInUse() noexcept {
    return bytesInUse;
}

} // namespace sim_media
