// Shrinking an interleaved 8-bit picture by a whole factor (each pixel of the small picture the
// mean of its block) and enlarging it back with bilinear interpolation between the blocks'
// centres: how a large blur is done at a fraction of the cost.
#pragma once

#include "sim_media/bytes.h"

#include <cstdint>

namespace sim_media {

// The size of a side shrunk by factor; a partial block at the end counts as a pixel.
int shrunkSide(int side, int factor);

// small receives the picture shrunk by factor, shrunkSide(width) x shrunkSide(height).
void shrinkPicture(const uint8_t* pixels, int width, int height, int channels, int factor,
                   Bytes& small);
// Fills the width x height picture from small, its shrunk form by factor.
void enlargePicture(const Bytes& small, int factor, uint8_t* pixels, int width, int height,
                    int channels);

} // namespace sim_media
