// The baseline of the live-view benchmark: a plain libjpeg-turbo decode into 32-bit pixels.
#pragma once

#include <cstddef>
#include <vector>

// Decodes one JPEG into BGRX pixels (the layout the window's pictures use); false when the
// bytes are no JPEG.
bool decodeJpegPlain(const unsigned char* bytes, std::size_t length,
                     std::vector<unsigned char>& pixels);
