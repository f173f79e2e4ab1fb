/*
 * Compresses an RGB picture into an in-memory JPEG with libjpeg. It also copies a JPEG with text
 * put into comment segments just after the start marker and any JFIF header, padded if asked so
 * the file reaches an exact size. A fatal libjpeg error jumps back into compress, which reports
 * failure, and encodeJpeg then returns no bytes.
 */
#include "sim_media/jpeg_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace sim_media {
namespace {

constexpr size_t kSegmentOverhead = 4; // marker and length
// The length field is 16 bits and counts its own two bytes, so a segment's data holds at most
// 65535 - 2.
constexpr size_t kMaxSegmentData = 65533;
constexpr size_t kMaxSegment = kSegmentOverhead + kMaxSegmentData;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Plain C steps only between setjmp and longjmp; the output buffer is malloc'ed by libjpeg.
bool compress(const RgbImage& image, int quality, unsigned char** output, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    // This branch is taken again after a fatal error: the struct is destroyed and failure is
    // reported.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Position just after SOI and, if present, the JFIF APP0 segment.
size_t headerEnd(const Bytes& jpeg) {
    // Skips the two-byte start marker. An APP0 length counts its own two bytes but not the marker,
    // hence the added 2, and the result never points past the end.
    size_t position = 2;
    if (jpeg.size() >= position + 4 && jpeg[position] == 0xFF && jpeg[position + 1] == 0xE0) {
        size_t length = (size_t{jpeg[position + 2]} << 8) | jpeg[position + 3];
        position = std::min(jpeg.size(), position + 2 + length);
    }
    return position;
}

// Segment data: the text first, then filler, spread evenly over the segments.
void appendSegments(Bytes& out, const std::string& text, size_t segmentBytes) {
    // Uses as few segments as can hold the bytes and shares the bytes evenly: 70000 bytes make two
    // segments of 35000, each with 34996 data bytes after the marker and length.
    size_t segments = (segmentBytes + kMaxSegment - 1) / kMaxSegment;
    size_t textUsed = 0;
    for (size_t index = 0; index < segments; ++index) {
        size_t share = segmentBytes / segments + (index < segmentBytes % segments ? 1 : 0);
        size_t dataLength = share - kSegmentOverhead;
        size_t lengthField = dataLength + 2;
        out.insert(out.end(), {0xFF, 0xFE, static_cast<unsigned char>(lengthField >> 8),
                               static_cast<unsigned char>(lengthField & 0xFF)});
        // Text beyond the room is cut off, and the rest of each segment is spaces.
        size_t fromText = std::min(dataLength, text.size() - textUsed);
        out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(textUsed),
                   text.begin() + static_cast<std::ptrdiff_t>(textUsed + fromText));
        textUsed += fromText;
        out.resize(out.size() + dataLength - fromText, ' ');
    }
}

} // namespace

Bytes encodeJpeg(const RgbImage& image, int quality) {
    unsigned char* output = nullptr;
    unsigned long size = 0;
    bool encoded = compress(image, quality, &output, &size);
    Bytes result;
    if (encoded && output != nullptr)
        result.assign(output, output + size);
    // The buffer libjpeg allocated is freed whether or not it was copied.
    std::free(output);
    return result;
}

std::optional<Bytes> withComment(const Bytes& jpeg, const std::string& text,
                                 std::optional<uint64_t> targetSize) {
    if (jpeg.size() < 4)
        return std::nullopt;
    size_t segmentBytes = text.empty() ? 0 : kSegmentOverhead + text.size();
    if (targetSize) {
        if (*targetSize < jpeg.size())
            return std::nullopt;
        // With a target, the segments fill the whole gap, text or not. A gap of one to three bytes
        // can't hold a segment, while a gap of zero adds none.
        segmentBytes = static_cast<size_t>(*targetSize - jpeg.size());
        if (segmentBytes != 0 && segmentBytes < kSegmentOverhead)
            return std::nullopt;
    }
    size_t split = headerEnd(jpeg);
    Bytes out;
    out.reserve(jpeg.size() + segmentBytes);
    out.insert(out.end(), jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(split));
    if (segmentBytes != 0)
        appendSegments(out, text, segmentBytes);
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(split), jpeg.end());
    return out;
}

} // namespace sim_media
