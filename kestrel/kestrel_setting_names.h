// Display texts of the Kestrel setting values: ISO speeds, image-quality parts, white
// balances and live-view AF modes.
#pragma once

#include <cstdint>
#include <string>

// The ISO speed's text, "N/A" for a value the table does not know.
const char* isoName(int32_t value);

// The quality value's text: "size format compression", followed by " + " and the second
// image's three texts when the value describes two images. Unknown parts are empty texts.
std::string qualityName(uint32_t value);

// The white balance's or AF mode's text; an empty text for a value beyond the table.
const char* whiteBalanceName(int32_t value);
const char* afModeName(int32_t value);
