#include "frame_builder.h"

#include "heron_look.h"
#include "sim_media/jpeg_encoder.h"

#include <cstdio>

namespace heron_module {
namespace {

constexpr uint16_t kCoordWidth = 6000;
constexpr uint16_t kCoordHeight = 4000;

void putBig16(sim_media::Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<unsigned char>(value >> 8);
    bytes[offset + 1] = static_cast<unsigned char>(value & 0xFF);
}

// The AF area's size in the coordinate space for the area mode in force.
LiveViewHeader naturalHeader(const CameraState& camera, bool inFocus) {
    uint8_t focus = inFocus ? kFocusStateInFocus : 0;
    switch (camera.settings.afArea) {
    case kAfAreaFace:
        return {kCoordWidth, kCoordHeight, 900, 900, focus};
    case kAfAreaWide:
        return {kCoordWidth, kCoordHeight, 4800, 3200, focus};
    default:
        return {kCoordWidth, kCoordHeight, 600, 400, focus};
    }
}

sim_media::Bytes header(const CameraState& camera, bool inFocus) {
    const LiveViewState& live = camera.liveView;
    LiveViewHeader fields = live.header.value_or(naturalHeader(camera, inFocus));
    sim_media::Bytes bytes(HMD_LIVE_VIEW_HEADER_SIZE, 0);
    putBig16(bytes, kHeaderFrameWidth, static_cast<uint16_t>(live.width));
    putBig16(bytes, kHeaderFrameHeight, static_cast<uint16_t>(live.height));
    putBig16(bytes, kHeaderCoordWidth, fields.coordWidth);
    putBig16(bytes, kHeaderCoordHeight, fields.coordHeight);
    putBig16(bytes, kHeaderAfWidth, fields.afWidth);
    putBig16(bytes, kHeaderAfHeight, fields.afHeight);
    bytes[kHeaderFocusState] = fields.focusState;
    return bytes;
}

} // namespace

sim_media::SharedBytes buildFrame(const CameraState& camera, int64_t number, bool inFocus) {
    const LiveViewState& live = camera.liveView;
    sim_media::SharedBytes jpeg =
        heronFrames().frame(live.width, live.height, static_cast<int>(number % INT32_MAX));
    char text[48];
    std::snprintf(text, sizeof text, "HERON LIVE VIEW FRAME %lld", static_cast<long long>(number));
    sim_media::Bytes frame;
    if (camera.cameraType == HMD_CAMERA_TYPE_WITH_HEADER)
        frame = header(camera, inFocus);
    std::optional<sim_media::Bytes> marked = sim_media::withComment(*jpeg, text, std::nullopt);
    const sim_media::Bytes& body = marked ? *marked : *jpeg;
    frame.insert(frame.end(), body.begin(), body.end());
    return std::make_shared<const sim_media::Bytes>(std::move(frame));
}

} // namespace heron_module
