// The lens blur of the simulated cameras: a box blur across and then down an interleaved 8-bit
// picture, in place. A radius with a fraction weighs the two pixels just outside the whole box
// by that fraction, so the blur grows smoothly with the radius; the edges repeat the outermost
// pixels. A blur of six pixels or more is done on the picture shrunk by a third of the radius
// and enlarged again (a little softer than the box), so large blurs cost less than small ones.
#pragma once

#include <cstdint>

namespace sim_media {

// channels is 3 (RGB) or 4 (premultiplied RGBA); rows follow each other without a gap.
void boxBlur(uint8_t* pixels, int width, int height, int channels, double radius);

} // namespace sim_media
