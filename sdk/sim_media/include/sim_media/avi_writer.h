// Motion-JPEG movies in an AVI container (RIFF 'AVI ' with hdrl, a 'movi' list of '00dc'
// JPEG chunks and an idx1 index), as common players open them.
#pragma once

#include "sim_media/bytes.h"

#include <cstdint>
#include <vector>

namespace sim_media {

Bytes writeMjpegAvi(int width, int height, uint32_t microsecondsPerFrame,
                    const std::vector<SharedBytes>& frames);

} // namespace sim_media
