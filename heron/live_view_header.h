// The header in front of the JPEG of a live-view frame from a camera of type 69: frame size,
// the AF coordinate space, the AF area, its centre, the region shown and the focus state,
// big-endian.
#pragma once

#include "state/lens_view.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kFrameHeaderSize = 384;

struct LiveViewAf {
    uint32_t width; // AF area in frame pixels; 0 when the header gives none
    uint32_t height;
    bool inFocus;
};

// The AF area of a frame whose header is size bytes long; nothing is read past size, and a
// zero coordinate space or area in either direction gives 0 x 0.
LiveViewAf readLiveViewAf(const unsigned char* header, std::size_t size);

// The frame size, the AF coordinate space, the AF area around its centre and the region the
// frame shows, as the header gives them; all zero for a header shorter than kFrameHeaderSize.
LensView readLensView(const unsigned char* header, std::size_t size);
