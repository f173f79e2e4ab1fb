/*
 * Builds a Motion-JPEG AVI in memory with a builder that appends little-endian fields and
 * back-patches each chunk's size once its content is written. writeMjpegAvi first measures the
 * frames into a MovieShape, then writes the header list (main header and one video stream), the
 * INFO list with the title, a 'movi' list of one '00dc' chunk per frame, and an idx1 index
 * pointing back into 'movi'. Each open must be closed after its contents, innermost first, because
 * close measures from the size position it returns to the current end.
 */
#include "sim_media/avi_writer.h"

#include <algorithm>
#include <cstring>

namespace sim_media {
namespace {

constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kKeyFrame = 0x10;
constexpr uint32_t kBitmapInfoSize = 40;

// Appends little-endian fields and four-character codes; patches sizes afterwards.
class RiffBuilder {
  public:
    void code(const char* fourCC) { bytes_.insert(bytes_.end(), fourCC, fourCC + 4); }
    void word(uint32_t value) {
        for (int index = 0; index < 4; ++index)
            bytes_.push_back(static_cast<unsigned char>(value >> (8 * index)));
    }
    void half(uint16_t value) {
        bytes_.push_back(static_cast<unsigned char>(value));
        bytes_.push_back(static_cast<unsigned char>(value >> 8));
    }
    void data(const Bytes& payload) { bytes_.insert(bytes_.end(), payload.begin(), payload.end()); }
    // Chunks start at even positions; the pad byte is not part of the chunk's size.
    void padToEven() {
        if (bytes_.size() % 2 != 0)
            bytes_.push_back(0);
    }
    // Starts a chunk or list and returns the position of its size field.
    size_t open(const char* fourCC, const char* listType = nullptr) {
        code(fourCC);
        size_t sizeAt = bytes_.size();
        word(0);
        if (listType != nullptr)
            code(listType);
        return sizeAt;
    }
    void close(size_t sizeAt) {
        // The size counts everything after the 4-byte size field: a chunk whose size field is at
        // 100 and that holds 10 bytes ends at 114, so it records 10. A list's size includes its
        // type code.
        auto size = static_cast<uint32_t>(bytes_.size() - sizeAt - 4);
        for (int index = 0; index < 4; ++index)
            bytes_[sizeAt + index] = static_cast<unsigned char>(size >> (8 * index));
    }
    size_t position() const { return bytes_.size(); }
    void reserve(size_t size) { bytes_.reserve(size); }
    Bytes take() { return std::move(bytes_); }

  private:
    Bytes bytes_;
};

struct MovieShape {
    int width;
    int height;
    uint32_t microsecondsPerFrame;
    uint32_t frameCount;
    uint32_t largestFrame;
};

void writeMainHeader(RiffBuilder& riff, const MovieShape& shape) {
    size_t chunk = riff.open("avih");
    riff.word(shape.microsecondsPerFrame);
    // Suggested bytes per second from the largest frame: 50,000-byte frames at 40,000 µs each give
    // 1,250,000, capped to fit a word.
    uint64_t perSecond = uint64_t{shape.largestFrame} * 1000000 / shape.microsecondsPerFrame;
    riff.word(static_cast<uint32_t>(std::min<uint64_t>(perSecond, UINT32_MAX)));
    riff.word(0);
    riff.word(kHasIndex);
    riff.word(shape.frameCount);
    riff.word(0);
    riff.word(1);
    riff.word(shape.largestFrame);
    riff.word(static_cast<uint32_t>(shape.width));
    riff.word(static_cast<uint32_t>(shape.height));
    for (int reserved = 0; reserved < 4; ++reserved)
        riff.word(0);
    riff.close(chunk);
}

void writeStreamList(RiffBuilder& riff, const MovieShape& shape) {
    size_t list = riff.open("LIST", "strl");
    size_t header = riff.open("strh");
    riff.code("vids");
    riff.code("MJPG");
    riff.word(0);
    riff.half(0);
    riff.half(0);
    riff.word(0);
    // Scale, then rate: the stream plays at 1,000,000 / microsecondsPerFrame frames per second.
    riff.word(shape.microsecondsPerFrame);
    riff.word(1000000);
    riff.word(0);
    riff.word(shape.frameCount);
    riff.word(shape.largestFrame);
    riff.word(UINT32_MAX);
    riff.word(0);
    riff.half(0);
    riff.half(0);
    // The frame rectangle's right and bottom edges, after a left and top of 0.
    riff.half(static_cast<uint16_t>(shape.width));
    riff.half(static_cast<uint16_t>(shape.height));
    riff.close(header);
    size_t format = riff.open("strf");
    riff.word(kBitmapInfoSize);
    riff.word(static_cast<uint32_t>(shape.width));
    riff.word(static_cast<uint32_t>(shape.height));
    riff.half(1);
    riff.half(24);
    riff.code("MJPG");
    // The size of one uncompressed 24-bit frame, width x height x 3.
    riff.word(static_cast<uint32_t>(shape.width * shape.height * 3));
    for (int unused = 0; unused < 4; ++unused)
        riff.word(0);
    riff.close(format);
    riff.close(list);
}

// LIST 'INFO' with the title as 'INAM', NUL-terminated.
void writeInfoList(RiffBuilder& riff, const std::string& title) {
    size_t list = riff.open("LIST", "INFO");
    size_t name = riff.open("INAM");
    riff.data(Bytes(title.begin(), title.end()));
    riff.data(Bytes{0});
    riff.close(name);
    // An odd title length leaves a pad byte that counts in the INFO list but not in INAM.
    riff.padToEven();
    riff.close(list);
}

} // namespace

Bytes writeMjpegAvi(int width, int height, uint32_t microsecondsPerFrame,
                    const std::vector<SharedBytes>& frames, const std::string& title) {
    // A duration of 0 is raised to 1 µs so the bytes-per-second division in the main header cannot
    // divide by zero.
    MovieShape shape{width, height, std::max<uint32_t>(microsecondsPerFrame, 1),
                     static_cast<uint32_t>(frames.size()), 0};
    size_t payload = 0;
    for (const SharedBytes& frame : frames) {
        shape.largestFrame = std::max(shape.largestFrame, static_cast<uint32_t>(frame->size()));
        // Per frame: its data, the 8-byte chunk header, a possible pad byte and its 16-byte idx1
        // entry. The fixed headers and title get 512 more bytes.
        payload += frame->size() + 8 + 1 + 16;
    }
    RiffBuilder riff;
    riff.reserve(payload + 512 + title.size());
    size_t file = riff.open("RIFF", "AVI ");
    size_t headers = riff.open("LIST", "hdrl");
    writeMainHeader(riff, shape);
    writeStreamList(riff, shape);
    riff.close(headers);
    writeInfoList(riff, title);

    size_t movie = riff.open("LIST", "movi");
    // The first frame chunk starts right after the 'movi' code, so its offset is 4.
    size_t movieStart = movie + 4; // index offsets count from the 'movi' code
    std::vector<uint32_t> offsets;
    for (const SharedBytes& frame : frames) {
        offsets.push_back(static_cast<uint32_t>(riff.position() - movieStart));
        size_t chunk = riff.open("00dc");
        riff.data(*frame);
        riff.close(chunk);
        // The pad follows close, so a frame's odd length stays out of its chunk size while the
        // next chunk still starts even.
        riff.padToEven();
    }
    riff.close(movie);

    size_t index = riff.open("idx1");
    for (size_t number = 0; number < frames.size(); ++number) {
        riff.code("00dc");
        // Each JPEG frame decodes on its own, so every entry is flagged as a key frame.
        riff.word(kKeyFrame);
        riff.word(offsets[number]);
        riff.word(static_cast<uint32_t>(frames[number]->size()));
    }
    riff.close(index);
    riff.close(file);
    return riff.take();
}

} // namespace sim_media
