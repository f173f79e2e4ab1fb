/*
 * Builds the bytes of one shot's image. JPEGs come from the shared encoder at the part's pixel
 * size and compression quality. Raw files are a 32-byte little-endian header followed by pseudo
 * sensor data seeded by the shot number. Either kind can be forced to an exact length.
 */
#include "picture_factory.h"

#include <algorithm>
#include <cstring>

namespace kestrel_sdk {
namespace {

constexpr size_t kRawHeaderSize = 32;

// Writes value little-endian, lowest byte at offset.
void putWord(Bytes& bytes, size_t offset, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<unsigned char>(value >> (8 * index));
}

// Header words: the KRAW tag, the constant 1, width, height, the part's format, the shot number
// and the value 12; bytes 28 to 31 stay zero.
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

} // namespace

Bytes makeJpegPicture(const ImagePart& part, const StillScene& scene, const std::string& comment,
                      std::optional<uint64_t> exactSize) {
    PixelSize size = pictureSize(part.size);
    return sim_media::makeSizedJpeg(size.width, size.height, jpegQualityFor(part.compression),
                                    scene, sim_media::SceneStyle{}, comment, exactSize);
}

Bytes makeRawPicture(const ImagePart& part, int shotNumber, std::optional<uint64_t> exactSize) {
    PixelSize size = pictureSize(part.size);
    Bytes header = rawHeader(part, size, shotNumber);
    // Natural size is the header plus 1.5 bytes per pixel; e.g. 4000x3000 gives 32 + 18,000,000
    // bytes.
    size_t natural = kRawHeaderSize + static_cast<size_t>(size.width) * size.height * 3 / 2;
    size_t length = exactSize ? static_cast<size_t>(*exactSize) : natural;
    Bytes raw(length);
    // An exact size below 32 keeps only the header's first bytes, and a size of zero copies
    // nothing and yields an empty file.
    size_t headerLength = std::min(length, header.size());
    if (headerLength != 0)
        std::memcpy(raw.data(), header.data(), headerLength);
    sim_media::fillSensorData(raw.data() + headerLength, length - headerLength,
                              static_cast<uint64_t>(shotNumber));
    return raw;
}

} // namespace kestrel_sdk
