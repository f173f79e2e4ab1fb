/*
 * Makes a still picture as JPEG bytes with a comment, sized exactly if asked, and fills buffers
 * with repeatable pseudo-random bytes.
 */
#include "sim_media/picture_maker.h"

#include "sim_media/jpeg_encoder.h"

#include <algorithm>
#include <cstring>

namespace sim_media {
namespace {

constexpr int kSmallestSide = 16;
constexpr int kSmallestQuality = 10;

} // namespace

Bytes makeSizedJpeg(int width, int height, int quality, const StillScene& scene,
                    const SceneStyle& style, const std::string& comment,
                    std::optional<uint64_t> exactSize) {
    Bytes jpeg = encodeJpeg(renderStill(width, height, scene, style), quality);
    std::optional<Bytes> picture = withComment(jpeg, comment, exactSize);
    // While the comment can't be fitted, the picture is halved down to 16 pixels wide, then its
    // quality drops to 10. Past that, the last JPEG is returned without the comment.
    while (!picture) {
        if (width <= kSmallestSide && quality <= kSmallestQuality)
            return jpeg;
        if (width > kSmallestSide) {
            width = std::max(width / 2, kSmallestSide);
            height = std::max(height / 2, 1);
        } else {
            quality = kSmallestQuality;
        }
        jpeg = encodeJpeg(renderStill(width, height, scene, style), quality);
        picture = withComment(jpeg, comment, exactSize);
    }
    return std::move(*picture);
}

void fillSensorData(unsigned char* data, size_t length, uint64_t seed) {
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    size_t index = 0;
    while (index < length) {
        // Uses xorshift steps, so a given seed always gives the same bytes. The last word is cut
        // to the bytes left.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        size_t count = std::min<size_t>(sizeof state, length - index);
        std::memcpy(data + index, &state, count);
        index += count;
    }
}

} // namespace sim_media
