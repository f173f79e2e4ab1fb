// Motion-JPEG movies in an AVI container (RIFF 'AVI ' with hdrl, an INFO list with the
// movie's title, a 'movi' list of '00dc' JPEG chunks and an idx1 index), as common players
// open them.
#pragma once

#include "sim_media/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim_media {

// The title (the camera's model and file name) makes every movie a camera records unlike
// the others, although their frames may be alike.
Bytes writeMjpegAvi(int width, int height, uint32_t microsecondsPerFrame,
                    const std::vector<SharedBytes>& frames, const std::string& title);

} // namespace sim_media
