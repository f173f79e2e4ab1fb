/*
 * Builds one live-view frame. It renders a JPEG of the current lens view from the shared frame
 * loop and marks it with its frame number in a comment. For the header camera type it puts a
 * header before the JPEG. The header's coordinate, AF size and focus fields come from a test-set
 * header when there is one, and from the AF area otherwise; the frame size and lens fields always
 * come from the current state.
 */
#include "frame_builder.h"

#include "heron_look.h"
#include "lens_controls.h"
#include "sim_media/jpeg_encoder.h"

#include <cstdio>

namespace heron_module {
namespace {

constexpr uint16_t kCoordWidth = HMD_AF_SPACE_WIDTH;
constexpr uint16_t kCoordHeight = HMD_AF_SPACE_HEIGHT;

// Writes big-endian, high byte first.
void putBig16(sim_media::Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<unsigned char>(value >> 8);
    bytes[offset + 1] = static_cast<unsigned char>(value & 0xFF);
}

// The AF area's size in the coordinate space for the area mode in force.
LiveViewHeader naturalHeader(const CameraState& camera, bool inFocus) {
    // Any state other than in focus is written as 0.
    uint8_t focus = inFocus ? kFocusStateInFocus : 0;
    sim_media::CoordRect area = afAreaOf(camera);
    return {kCoordWidth, kCoordHeight, static_cast<uint16_t>(area.width),
            static_cast<uint16_t>(area.height), focus};
}

// Where the AF area is and which region of the AF space the frame shows.
void putLensFields(sim_media::Bytes& bytes, const CameraState& camera) {
    sim_media::CoordRect area = afAreaOf(camera);
    // The centre is written, not the corner. For example, an area at x 2700 with width 600 gives
    // 3000.
    putBig16(bytes, HMD_HEADER_AF_CENTRE_X, static_cast<uint16_t>(area.x + area.width / 2));
    putBig16(bytes, HMD_HEADER_AF_CENTRE_Y, static_cast<uint16_t>(area.y + area.height / 2));
    sim_media::CoordRect shown = zoomRectOf(camera);
    putBig16(bytes, HMD_HEADER_ZOOM_LEFT, static_cast<uint16_t>(shown.x));
    putBig16(bytes, HMD_HEADER_ZOOM_TOP, static_cast<uint16_t>(shown.y));
    putBig16(bytes, HMD_HEADER_ZOOM_WIDTH, static_cast<uint16_t>(shown.width));
    putBig16(bytes, HMD_HEADER_ZOOM_HEIGHT, static_cast<uint16_t>(shown.height));
}

sim_media::Bytes header(const CameraState& camera, bool inFocus) {
    const LiveViewState& live = camera.liveView;
    // A test header replaces only these fields; the frame size and lens fields are still written
    // from the camera.
    LiveViewHeader fields = live.header.value_or(naturalHeader(camera, inFocus));
    sim_media::Bytes bytes(HMD_LIVE_VIEW_HEADER_SIZE, 0);
    putBig16(bytes, kHeaderFrameWidth, static_cast<uint16_t>(live.width));
    putBig16(bytes, kHeaderFrameHeight, static_cast<uint16_t>(live.height));
    putBig16(bytes, kHeaderCoordWidth, fields.coordWidth);
    putBig16(bytes, kHeaderCoordHeight, fields.coordHeight);
    putBig16(bytes, kHeaderAfWidth, fields.afWidth);
    putBig16(bytes, kHeaderAfHeight, fields.afHeight);
    bytes[kHeaderFocusState] = fields.focusState;
    putLensFields(bytes, camera);
    return bytes;
}

} // namespace

sim_media::SharedBytes buildFrame(const CameraState& camera, int64_t number, bool inFocus) {
    const LiveViewState& live = camera.liveView;
    sim_media::SharedBytes jpeg = heronFrames().frame(
        live.width, live.height, static_cast<int>(number % INT32_MAX), liveViewLensOf(camera));
    // 48 bytes hold the 22-character prefix plus any 64-bit number and its terminator.
    char text[48];
    std::snprintf(text, sizeof text, "HERON LIVE VIEW FRAME %lld", static_cast<long long>(number));
    sim_media::Bytes frame;
    if (camera.cameraType == HMD_CAMERA_TYPE_WITH_HEADER)
        frame = header(camera, inFocus);
    // If the comment cannot be added, the plain JPEG is sent without its number.
    std::optional<sim_media::Bytes> marked = sim_media::withComment(*jpeg, text, std::nullopt);
    const sim_media::Bytes& body = marked ? *marked : *jpeg;
    frame.insert(frame.end(), body.begin(), body.end());
    return std::make_shared<const sim_media::Bytes>(std::move(frame));
}

} // namespace heron_module
