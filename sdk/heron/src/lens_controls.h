// The lens capabilities of the camera: the focus drive (0x8249), the AF point (0x824A), the
// live-view zoom (0x824B) and its centre (0x824C), checked and carried out in the two phases
// of a command; and what they mean for AF and for live-view frames. The focus drive, the zoom
// and its centre work only while live view is on. Entry-point thread only.
#pragma once

#include "camera_state.h"
#include "commands.h"

#include <optional>

namespace heron_module {

// Sets one of the four capabilities.
int32_t setLensCapability(CameraState& camera, uint32_t capability, uint32_t value, Phase phase);
// The value of the AF point, the zoom or the zoom centre; none for any other capability.
std::optional<uint32_t> lensCapabilityValue(const CameraState& camera, uint32_t capability);

// The AF area in the AF space: its size for the AF area mode, centred on the AF point as
// nearly as it fits.
sim_media::CoordRect afAreaOf(const CameraState& camera);
// The region of the AF space that live view shows.
sim_media::CoordRect zoomRectOf(const CameraState& camera);
// The lens position and the region of the frame that live-view frames show.
sim_media::LensView liveViewLensOf(const CameraState& camera);
// The lens position at which the nearest thing under the AF area is sharp now.
int afTargetLensPosition(const CameraState& camera);
// The subject's phase in its loop at the last frame chosen.
double subjectPhaseOf(const CameraState& camera);

} // namespace heron_module
