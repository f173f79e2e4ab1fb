// Motion-JPEG movies in an AVI container (RIFF 'AVI ' with hdrl, a 'movi' list of '00dc'
// JPEG chunks and an idx1 index), as common players open them.
#pragma once

#include "camera_card.h"

#include <cstdint>
#include <vector>

namespace kestrel_sdk {

Bytes writeMjpegAvi(int width, int height, uint32_t microsecondsPerFrame,
                    const std::vector<SharedBytes>& frames);

} // namespace kestrel_sdk
