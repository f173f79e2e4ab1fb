// A small 5 x 7 pixel font for the text the camera burns into its pictures.
#pragma once

#include <cstdint>

namespace sim_media {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Seven rows of the character's glyph, top first; bit 4 is the leftmost pixel. Lower-case
// letters use the capitals; characters without a glyph show as '?'.
const uint8_t* glyphRows(char c);

} // namespace sim_media
