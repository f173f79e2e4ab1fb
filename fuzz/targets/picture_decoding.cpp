// The window's picture decoding on hostile bytes: JPEG through the project's decoder, every
// other format (PNG, BMP, GIF, ICO, PPM and the rest Qt recognises) through Qt.
#include "decoder_application.h"
#include "image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureDecoderApplication();
    decodePicture(data, static_cast<int32_t>(size));
    return 0;
}
