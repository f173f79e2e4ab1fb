// The hash the stand-in cameras keep of every file they make, so that a test can tell whether
// a file on the PC holds exactly a camera's bytes: 64-bit FNV-1a, fed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim_media {

class ContentHash {
  public:
    void add(const unsigned char* bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            value_ = (value_ ^ bytes[i]) * kPrime;
    }
    // length zero bytes: each multiplies by the prime, so all of them by its power
    void addZeros(uint64_t length) {
        uint64_t factor = kPrime;
        for (; length != 0; length >>= 1) {
            if ((length & 1) != 0)
                value_ *= factor;
            factor *= factor;
        }
    }
    uint64_t value() const { return value_; }

  private:
    static constexpr uint64_t kOffset = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t value_ = kOffset;
};

inline uint64_t contentHash(const unsigned char* bytes, std::size_t length) {
    ContentHash hash;
    hash.add(bytes, length);
    return hash.value();
}

} // namespace sim_media
