#include "picture_factory.h"

#include "jpeg_encoder.h"

#include <algorithm>
#include <cstring>

namespace kestrel_sdk {
namespace {

constexpr int kSmallestSide = 16;
constexpr int kSmallestQuality = 10;
constexpr size_t kRawHeaderSize = 32;

void putWord(Bytes& bytes, size_t offset, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<unsigned char>(value >> (8 * index));
}

Bytes rawHeader(const ImagePart& part, PixelSize size, int shotNumber) {
    Bytes header(kRawHeaderSize, 0);
    std::memcpy(header.data(), "KRAW", 4);
    putWord(header, 4, 1);
    putWord(header, 8, static_cast<uint32_t>(size.width));
    putWord(header, 12, static_cast<uint32_t>(size.height));
    putWord(header, 16, part.format);
    putWord(header, 20, static_cast<uint32_t>(shotNumber));
    putWord(header, 24, 12);
    return header;
}

void fillSensorData(unsigned char* data, size_t length, uint64_t seed) {
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    size_t index = 0;
    while (index < length) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        size_t count = std::min<size_t>(sizeof state, length - index);
        std::memcpy(data + index, &state, count);
        index += count;
    }
}

} // namespace

Bytes makeJpegPicture(const ImagePart& part, const StillScene& scene, const std::string& comment,
                      std::optional<uint64_t> exactSize) {
    PixelSize size = pictureSize(part.size);
    int quality = jpegQualityFor(part.compression);
    Bytes jpeg = encodeJpeg(renderStill(size.width, size.height, scene), quality);
    std::optional<Bytes> picture = withComment(jpeg, comment, exactSize);
    while (!picture) {
        if (size.width <= kSmallestSide && quality <= kSmallestQuality)
            return jpeg;
        if (size.width > kSmallestSide)
            size = {std::max(size.width / 2, kSmallestSide), std::max(size.height / 2, 1)};
        else
            quality = kSmallestQuality;
        jpeg = encodeJpeg(renderStill(size.width, size.height, scene), quality);
        picture = withComment(jpeg, comment, exactSize);
    }
    return std::move(*picture);
}

Bytes makeRawPicture(const ImagePart& part, int shotNumber, std::optional<uint64_t> exactSize) {
    PixelSize size = pictureSize(part.size);
    Bytes header = rawHeader(part, size, shotNumber);
    size_t natural = kRawHeaderSize + static_cast<size_t>(size.width) * size.height * 3 / 2;
    size_t length = exactSize ? static_cast<size_t>(*exactSize) : natural;
    Bytes raw(length);
    size_t headerLength = std::min(length, header.size());
    if (headerLength != 0)
        std::memcpy(raw.data(), header.data(), headerLength);
    fillSensorData(raw.data() + headerLength, length - headerLength,
                   static_cast<uint64_t>(shotNumber));
    return raw;
}

} // namespace kestrel_sdk
