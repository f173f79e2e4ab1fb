// What the program drives of the camera's lens and live view beyond AF: the focus drive
// (command 0x103), the AF point (property 0x520), the live-view zoom and its position
// (0x521, 0x522), and the region a zoomed frame shows. The focus drive, the zoom and its
// position work only while live view goes to the PC. UI thread only.
#pragma once

#include "device.h"
#include "media.h"

namespace kestrel_sdk {

// Whether the camera property is one of the AF point, the zoom or the zoom position.
bool isLensProperty(uint32_t property);
KcsError lensPropertySize(uint32_t property, uint32_t& dataType, uint32_t& size);
// Writes at most size bytes, and no more than the property's own size.
KcsError readLensProperty(const Device& device, uint32_t property, uint32_t size, void* data);
KcsError writeLensProperty(Device& device, uint32_t property, uint32_t size, const void* data);
KcsError describeLensProperty(uint32_t property, PropertyDesc& desc);

// One step of the focus drive, a KCS_FOCUS_* value.
KcsError driveFocus(Device& device, int32_t step);

// The region of the AF coordinate system that live view shows now.
KcsRect liveViewZoomRect(const Device& device);
// The lens position and the region of the frame that live-view frames show now.
LensView liveViewLens(const Device& device);

} // namespace kestrel_sdk
