#include "onion_blend.h"

#include "vector_clones.h"

namespace aids {

// Byte by byte (the alpha bytes of two opaque pixels blend to opaque): the sums stay within
// 16 bits (255 * 100 + 50) and the division is by a constant, which the compiler vectorises.
AIDS_VECTOR_CLONES
void blendRow(const QRgb* live, const QRgb* picture, int width, uint16_t sharePercent,
              QRgb* blended) {
    const auto* liveBytes = reinterpret_cast<const uint8_t*>(live);
    const auto* pictureBytes = reinterpret_cast<const uint8_t*>(picture);
    auto* blendedBytes = reinterpret_cast<uint8_t*>(blended);
    const auto kept = static_cast<uint16_t>(100 - sharePercent);
    for (int i = 0; i < width * 4; ++i) {
        const auto sum =
            static_cast<uint16_t>(liveBytes[i] * kept + pictureBytes[i] * sharePercent + 50);
        blendedBytes[i] = static_cast<uint8_t>(sum / 100);
    }
}

} // namespace aids
