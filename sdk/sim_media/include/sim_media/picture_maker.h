// Picture files as a camera writes them: a JPEG of the scene of an exact size if asked, or
// pseudo sensor data for raw files that no image decoder accepts.
#pragma once

#include "sim_media/bytes.h"
#include "sim_media/scene_renderer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sim_media {

// A JPEG of the scene at width x height and quality, carrying comment as a COM segment. With
// exactSize the file has exactly that many bytes (padding in COM segments, or a smaller
// picture when the request is below the natural size); a request below the smallest possible
// JPEG gives that smallest JPEG.
Bytes makeSizedJpeg(int width, int height, int quality, const StillScene& scene,
                    const SceneStyle& style, const std::string& comment,
                    std::optional<uint64_t> exactSize);

// Fills length bytes with noise-like sensor data that depends only on seed.
void fillSensorData(unsigned char* data, size_t length, uint64_t seed);

} // namespace sim_media
