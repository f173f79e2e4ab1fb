// The image-quality property's bit fields and what they mean for the files of a shot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel_sdk {

struct ImagePart {
    uint32_t size;        // 0 Large, 1 Medium, 2 Small, ...
    uint32_t format;      // 1 JPEG, 2 KRW, 4 RAW, 6 KR2
    uint32_t compression; // 2 Normal, 3 Fine, 4 Lossless, 5 Superfine
};

struct ImageQuality {
    ImagePart first;
    std::optional<ImagePart> second; // none when the second size is 0x1F
};

ImageQuality decodeImageQuality(uint32_t value);

// File name extension of an image format ("JPG", "KR2", ...).
std::string formatExtension(uint32_t format);
bool isJpegFormat(uint32_t format);

struct PixelSize {
    int width;
    int height;
};
PixelSize pictureSize(uint32_t sizeCode);
int jpegQualityFor(uint32_t compression);

} // namespace kestrel_sdk
