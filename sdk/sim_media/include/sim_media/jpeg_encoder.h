// JPEG encoding with libjpeg-turbo, and the comment segments the camera puts into its files.
#pragma once

#include "sim_media/bytes.h"
#include "sim_media/rgb_image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim_media {

// Baseline JFIF with 4:2:0 chroma; quality 1 to 100. Empty on an encoder failure.
Bytes encodeJpeg(const RgbImage& image, int quality);

// The JPEG with comment segments (COM) right after its JFIF header: the text, then filler so
// that the file is exactly targetSize bytes long, or just the text when targetSize is unset.
// No value when the target cannot be met (smaller than the JPEG plus one segment).
std::optional<Bytes> withComment(const Bytes& jpeg, const std::string& text,
                                 std::optional<uint64_t> targetSize);

} // namespace sim_media
