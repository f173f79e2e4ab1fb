// One live-view frame as the active camera delivered it, with the AF frame it reports. The
// bytes stay valid until the next fetch or the end of live view.
#pragma once

#include "command_types.h"
#include "state/lens_view.h"

#include <cstdint>

namespace control {

struct LiveViewFrame {
    // The encoded picture; none (length 0) when the camera had no frame.
    const unsigned char* bytes = nullptr;
    int32_t length = 0;
    Make make = Make::None;
    bool inFocus = false;
    // Kestrel: the camera's live-view coordinate system and the AF frame's edges in it.
    int32_t coordWidth = 0;
    int32_t coordHeight = 0;
    int32_t afLeft = 0;
    int32_t afRight = 0;
    int32_t afTop = 0;
    int32_t afBottom = 0;
    // Heron: the size of the AF area, centred on the picture.
    int32_t afWidth = 0;
    int32_t afHeight = 0;
    // Both: the AF coordinate space, the AF point in it, the region of it the frame shows and
    // the frame's size as the camera states it.
    LensView lens{};

    bool empty() const { return length <= 0 || bytes == nullptr; }
};

} // namespace control
