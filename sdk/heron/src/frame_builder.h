// Live-view frames as the camera sends them: for camera type 69 a 384-byte header (big-endian
// frame size, AF coordinate space, AF area size and centre, the region a zoomed frame shows;
// the focus state byte) before the JPEG, for other types the bare JPEG. Each JPEG carries its
// frame number in a comment segment; it shows the scene through the lens as it is now.
#pragma once

#include "camera_state.h"
#include "sim_media/bytes.h"

#include <cstdint>

namespace heron_module {

// The header offsets the camera fills.
constexpr size_t kHeaderFrameWidth = 8;
constexpr size_t kHeaderFrameHeight = 10;
constexpr size_t kHeaderCoordWidth = 12;
constexpr size_t kHeaderCoordHeight = 14;
constexpr size_t kHeaderAfWidth = 24;
constexpr size_t kHeaderAfHeight = 26;
constexpr size_t kHeaderFocusState = 48;
constexpr uint8_t kFocusStateInFocus = 2;

sim_media::SharedBytes buildFrame(const CameraState& camera, int64_t number, bool inFocus);

} // namespace heron_module
