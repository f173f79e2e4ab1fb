/*
 * Brightens or darkens an RGB picture by a number of thirds of a stop through one lookup table of
 * its 8-bit values, and writes that amount as text.
 */
#include "sim_media/exposure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sim_media {
namespace {

constexpr double kGamma = 2.2;

// Each 8-bit value after the exposure: into linear light, scaled, clipped, and back.
std::array<uint8_t, 256> exposureTable(int thirds) {
    // Each third multiplies the light by the cube root of two, so three thirds double it.
    const double gain = std::exp2(thirds / 3.0);
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        const double linear = std::pow(value / 255.0, kGamma) * gain;
        // Light pushed past full clips to 255. For thirds 3, the value 128 is about 0.22 in linear
        // light, 0.44 after doubling, and 175 once encoded again.
        const double encoded = std::pow(std::min(linear, 1.0), 1.0 / kGamma);
        table[value] = static_cast<uint8_t>(std::lround(encoded * 255.0));
    }
    return table;
}

} // namespace

void applyExposure(RgbImage& image, int thirds) {
    if (thirds == 0)
        return;
    const std::array<uint8_t, 256> table = exposureTable(thirds);
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* pixel = image.row(y);
        for (int x = 0; x < image.width() * 3; ++x)
            pixel[x] = table[pixel[x]];
    }
}

std::string exposureText(int thirds) {
    if (thirds == 0)
        return "0";
    const std::string sign = thirds > 0 ? "+" : "-";
    // For -4 this gives "-1 1/3", and for 2 it gives "+2/3".
    const int whole = std::abs(thirds) / 3;
    const int fraction = std::abs(thirds) % 3;
    std::string text = sign;
    if (whole != 0)
        text += std::to_string(whole);
    if (whole != 0 && fraction != 0)
        text += " ";
    if (fraction != 0)
        text += std::to_string(fraction) + "/3";
    return text;
}

} // namespace sim_media
