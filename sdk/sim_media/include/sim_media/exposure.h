// Exposure compensation on a rendered picture: each third of an EV lets in a third of a stop
// more (or less) light, applied to the picture's linear light and clipped at white.
#pragma once

#include "sim_media/rgb_image.h"

#include <string>

namespace sim_media {

// Exposure compensation in thirds of an EV: -9 (-3 EV) to +9 (+3 EV) on both cameras.
constexpr int kExposureThirdsLowest = -9;
constexpr int kExposureThirdsHighest = 9;

// Brightens (positive) or darkens (negative) the picture by thirds/3 stops; 0 leaves it as it
// is.
void applyExposure(RgbImage& image, int thirds);

// "+1 1/3", "-2/3", "0": the compensation as a photographer writes it.
std::string exposureText(int thirds);

} // namespace sim_media
