/*
 * Reads the fixed-size big-endian header in front of a live-view frame. readLiveViewAf scales the
 * AF area from the header's AF coordinate space into frame pixels and reads the focus flag.
 * readLensView passes the raw fields on, with the AF rectangle rebuilt from its centre and size.
 * Both reject a null or short header before reading any offset. Both read every field as a
 * two-byte unsigned value.
 */
#include "live_view_header.h"

namespace {

constexpr std::size_t kFrameWidth = 8;
constexpr std::size_t kFrameHeight = 10;
constexpr std::size_t kCoordWidth = 12;
constexpr std::size_t kCoordHeight = 14;
constexpr std::size_t kAfCentreX = 16;
constexpr std::size_t kAfCentreY = 18;
constexpr std::size_t kAfWidth = 24;
constexpr std::size_t kAfHeight = 26;
constexpr std::size_t kShownLeft = 32;
constexpr std::size_t kShownTop = 34;
constexpr std::size_t kShownWidth = 36;
constexpr std::size_t kShownHeight = 38;
constexpr std::size_t kFocusState = 48;
constexpr unsigned char kInFocus = 2;

// Each field is two bytes, high byte first; e.g. bytes 0x01 0x40 give 320.
uint32_t bigEndian16(const unsigned char* bytes, std::size_t offset) {
    return (uint32_t{bytes[offset]} << 8) | bytes[offset + 1];
}

// Widened to signed so readLensView can subtract half an area from a centre; each value read stays
// within 0..65535.
int32_t field(const unsigned char* bytes, std::size_t offset) {
    return static_cast<int32_t>(bigEndian16(bytes, offset));
}

// frame x area / space, truncated; 0 when the space is 0.
uint32_t scaled(uint32_t frame, uint32_t area, uint32_t space) {
    // Both factors fit in 16 bits, so the product stays below 2^32; e.g. frame 640, area 100,
    // space 1000 gives 64.
    return space == 0 ? 0 : frame * area / space;
}

} // namespace

LiveViewAf readLiveViewAf(const unsigned char* header, std::size_t size) {
    if (header == nullptr || size < kFrameHeaderSize)
        return LiveViewAf{0, 0, false};
    LiveViewAf af{scaled(bigEndian16(header, kFrameWidth), bigEndian16(header, kAfWidth),
                         bigEndian16(header, kCoordWidth)),
                  scaled(bigEndian16(header, kFrameHeight), bigEndian16(header, kAfHeight),
                         bigEndian16(header, kCoordHeight)),
                  header[kFocusState] == kInFocus};
    // A zero in either direction clears both, so callers never see a half-empty area such as 64 x
    // 0.
    if (af.width == 0 || af.height == 0)
        af.width = af.height = 0;
    return af;
}

LensView readLensView(const unsigned char* header, std::size_t size) {
    if (header == nullptr || size < kFrameHeaderSize)
        return {};
    const int32_t areaWidth = field(header, kAfWidth);
    const int32_t areaHeight = field(header, kAfHeight);
    // Left and top are the centre minus half the size, with truncating division: centre 500 and
    // width 101 give 450. They go negative when the centre lies less than half the area from the
    // edge.
    const SpaceRect afPoint{field(header, kAfCentreX) - areaWidth / 2,
                            field(header, kAfCentreY) - areaHeight / 2, areaWidth, areaHeight};
    const SpaceRect shown{field(header, kShownLeft), field(header, kShownTop),
                          field(header, kShownWidth), field(header, kShownHeight)};
    return LensView{field(header, kCoordWidth),
                    field(header, kCoordHeight),
                    field(header, kFrameWidth),
                    field(header, kFrameHeight),
                    afPoint,
                    shown};
}
