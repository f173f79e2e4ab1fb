// A movie as the camera holds it: a Motion-JPEG AVI whose padding, when the movie is made
// larger than its frames, sits in a JUNK chunk whose bytes are made when read, so that a movie
// of hundreds of megabytes takes little memory.
#pragma once

#include "sim_media/bytes.h"

#include <cstddef>
#include <cstdint>

namespace heron_module {

class MovieContent {
  public:
    // The movie, cut to size or padded to it; size 0 keeps the movie's own size.
    MovieContent(sim_media::Bytes avi, uint64_t size);

    uint64_t size() const { return size_; }
    // Copies up to length bytes from offset; the number copied.
    size_t read(uint64_t offset, unsigned char* out, size_t length) const;
    sim_media::Bytes all() const;
    // sim_media::contentHash of all() without making it.
    uint64_t hash() const;

  private:
    sim_media::Bytes stored_; // the movie's leading bytes; the rest are zero
    uint64_t size_;
};

} // namespace heron_module
