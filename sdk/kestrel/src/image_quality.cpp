#include "image_quality.h"

#include "camera_card.h"

namespace kestrel_sdk {
namespace {

constexpr uint32_t kNoSecondImage = 0x1F;

} // namespace

ImageQuality decodeImageQuality(uint32_t value) {
    ImageQuality quality{{(value >> 24) & 0x1F, (value >> 20) & 0xF, (value >> 16) & 0xF}, {}};
    uint32_t secondSize = (value >> 8) & 0x1F;
    if (secondSize != kNoSecondImage)
        quality.second = ImagePart{secondSize, (value >> 4) & 0xF, value & 0xF};
    return quality;
}

std::string formatExtension(uint32_t format) {
    switch (format) {
    case kFormatJpeg:
        return "JPG";
    case kFormatKrw:
        return "KRW";
    case kFormatRaw:
        return "RAW";
    case kFormatKr2:
        return "KR2";
    default:
        return "DAT";
    }
}

bool isJpegFormat(uint32_t format) {
    return format == kFormatJpeg;
}

PixelSize pictureSize(uint32_t sizeCode) {
    switch (sizeCode) {
    case 1:
        return {1440, 960};
    case 2:
        return {960, 640};
    case 5:
        return {1600, 1064};
    case 6:
        return {1280, 848};
    case 14:
        return {720, 480};
    case 15:
        return {640, 424};
    case 16:
        return {480, 320};
    default:
        return {1920, 1280};
    }
}

int jpegQualityFor(uint32_t compression) {
    switch (compression) {
    case 2:
        return 75;
    case 5:
        return 97;
    default:
        return 90;
    }
}

} // namespace kestrel_sdk
