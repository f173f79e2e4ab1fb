// The files the camera writes for one image of a shot: a JPEG of the scene, or a raw file that
// no image decoder accepts ("KRAW" header and pseudo sensor data).
#pragma once

#include "camera_card.h"
#include "image_quality.h"
#include "media.h"

#include <optional>
#include <string>

namespace kestrel_sdk {

// A JPEG of the scene at the size and compression of the part, carrying comment as a COM
// segment. With exactSize the file has exactly that many bytes (padding in COM segments, or a
// smaller picture when the request is below the natural size); a request below the smallest
// possible JPEG gives that smallest JPEG.
Bytes makeJpegPicture(const ImagePart& part, const StillScene& scene, const std::string& comment,
                      std::optional<uint64_t> exactSize);

// Raw sensor data of the part's size, 12 bits per pixel, or exactly exactSize bytes.
Bytes makeRawPicture(const ImagePart& part, int shotNumber, std::optional<uint64_t> exactSize);

} // namespace kestrel_sdk
