/*
 * Decodes a JPEG held in memory with libjpeg, one scanline at a time, into a buffer of 4 bytes per
 * pixel. libjpeg's fatal errors jump back into decodeJpegPlain, which then returns false.
 */
#include "plain_jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct ErrorManager {
    // base comes first so the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info) {
    // Replaces libjpeg's default exit on error; it never returns to libjpeg.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

bool decodeJpegPlain(const unsigned char* bytes, std::size_t length,
                     std::vector<unsigned char>& pixels) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // setjmp returns nonzero only after onError's longjmp; pixels may then hold a partial image.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // For example, an image 1024 wide gives 4096 bytes per row, and the buffer holds 4096 × 576
    // bytes for 576 rows.
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
