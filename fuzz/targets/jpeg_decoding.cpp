// The window's JPEG decoding through the project's decoder: pictures at full size and live-view
// frames scaled while decoding to cover the display. The input: the display's width and
// height (u16 each, at most 4095), then the bytes.
#include "decoder_application.h"
#include "errors.h"
#include "image_decoding.h"
#include "jpeg_decoder.h"
#include "tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureDecoderApplication();
    TapeReader tape(data, size);
    const QSize display(tape.u16() & 0xFFF, tape.u16() & 0xFFF);
    const std::size_t header = std::min<std::size_t>(size, 4);
    const unsigned char* bytes = data + header;
    const auto length = static_cast<int32_t>(size - header);
    decodeJpeg(bytes, length);
    try {
        decodeLiveViewFrame(bytes, length, display);
    } catch (const ImageDecodeError&) {
    }
    return 0;
}
