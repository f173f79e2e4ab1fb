#include "jpeg_decoder.h"

#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Warnings (such as data that ends early) are repaired by the decoder and not reported.
void ignoreMessage(j_common_ptr) {}

constexpr unsigned kScaleDenominator = 8;

// The smallest of an eighth, a quarter, half and full size (the scales libjpeg-turbo
// decodes fastest) at which a side of `full` pixels still has `wanted` pixels; libjpeg
// rounds a scaled side up.
unsigned eighthsCovering(unsigned full, int wanted) {
    const auto needed = static_cast<unsigned long long>(wanted);
    for (unsigned eighths = 1; eighths < kScaleDenominator; eighths *= 2) {
        const unsigned long long scaled =
            (static_cast<unsigned long long>(full) * eighths + kScaleDenominator - 1) /
            kScaleDenominator;
        if (scaled >= needed)
            return eighths;
    }
    return kScaleDenominator;
}

constexpr int kRowsPerRead = kJpegRowsPerRead;

// Reads the decoded rows into the sink's rows, several at a time.
void readRows(jpeg_decompress_struct& info, JpegRowSink& sink) {
    JSAMPROW rows[kRowsPerRead];
    while (info.output_scanline < info.output_height) {
        const unsigned first = info.output_scanline;
        const unsigned count =
            std::min<unsigned>(kRowsPerRead, info.output_height - info.output_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = sink.rowAt(static_cast<int>(first + i));
        jpeg_read_scanlines(&info, rows, count);
        sink.decodedUpTo(static_cast<int>(info.output_scanline));
    }
}

// Whether a picture of that many pixels stays within the memory Qt allows one decoded image
// (QImageReader::allocationLimit, 256 MB unless changed): a header that claims more (up to
// 65535 x 65535 pixels, 16 GB) is refused before anything is allocated.
bool withinAllocationLimit(unsigned width, unsigned height) {
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0)
        return true;
    const unsigned long long bytes = 4ULL * width * height;
    return bytes <= static_cast<unsigned long long>(limitMb) * 1024 * 1024;
}

// Decodes into a picture of the decoded size.
class PictureSink : public JpegRowSink {
  public:
    explicit PictureSink(QImage& picture) : picture_(picture) {}

    bool start(QSize size) override {
        if (!reusableFor(picture_, size))
            picture_ = QImage(size, QImage::Format_RGB32);
        if (picture_.isNull())
            return false;
        bits_ = picture_.bits();
        stride_ = picture_.bytesPerLine();
        return true;
    }
    uchar* rowAt(int y) override { return bits_ + y * stride_; }
    void decodedUpTo(int) override {}

  private:
    QImage& picture_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
};

// Runs the decompression; kept apart from decodeJpeg so that nothing with a destructor
// lives in the frame that longjmp leaves.
bool decompressInto(jpeg_decompress_struct& info, const unsigned char* bytes, int32_t length,
                    const JpegDecodeOptions& options, JpegRowSink& sink) {
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return false;
    if (options.fullSize != nullptr)
        *options.fullSize =
            QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    info.out_color_space = JCS_EXT_BGRX;
    info.do_fancy_upsampling = options.smoothColour ? TRUE : FALSE;
    const QSize atLeast = options.atLeast;
    if (atLeast.isValid() && !atLeast.isEmpty()) {
        info.scale_num = std::max(eighthsCovering(info.image_width, atLeast.width()),
                                  eighthsCovering(info.image_height, atLeast.height()));
        info.scale_denom = kScaleDenominator;
    }
    jpeg_calc_output_dimensions(&info);
    if (!withinAllocationLimit(info.output_width, info.output_height))
        return false;
    jpeg_start_decompress(&info);
    if (!sink.start(
            QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height))))
        return false;
    readRows(info, sink);
    jpeg_finish_decompress(&info);
    return true;
}

// The decoder's errors jump back here and count as a failed decode.
bool decompressGuarded(jpeg_decompress_struct& info, ErrorJump& errors, const unsigned char* bytes,
                       int32_t length, const JpegDecodeOptions& options, JpegRowSink& sink) {
    if (setjmp(errors.jump) != 0)
        return false;
    return decompressInto(info, bytes, length, options, sink);
}

} // namespace

bool reusableFor(const QImage& picture, QSize size) {
    return picture.size() == size && picture.format() == QImage::Format_RGB32 &&
           picture.isDetached();
}

bool looksLikeJpeg(const unsigned char* bytes, int32_t length) {
    return bytes != nullptr && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
           bytes[2] == 0xFF;
}

QImage decodeJpeg(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options) {
    QImage picture;
    return decodeJpegInto(bytes, length, options, picture) ? picture : QImage();
}

bool decodeJpegInto(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options,
                    QImage& picture) {
    PictureSink sink(picture);
    return decodeJpegRows(bytes, length, options, sink);
}

bool decodeJpegRows(const unsigned char* bytes, int32_t length, const JpegDecodeOptions& options,
                    JpegRowSink& sink) {
    if (!looksLikeJpeg(bytes, length))
        return false;
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.output_message = ignoreMessage;
    jpeg_create_decompress(&info);
    bool decoded = false;
    try {
        decoded = decompressGuarded(info, errors, bytes, length, options, sink);
    } catch (...) {
        // From the sink, between two reads: the decoder's memory is still given back.
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
    return decoded;
}
