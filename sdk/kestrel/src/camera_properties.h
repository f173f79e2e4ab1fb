// Property access on a camera and on a live-view frame: sizes, values, allowed values and
// writes with their effects (movie start and stop, live view's start-up, the save target
// asking for the PC's capacity anew). The lens properties are lens_controls.h's.
#pragma once

#include "device.h"
#include "sdk_object.h"

namespace kestrel_sdk {

constexpr int32_t kDescFormEnumeration = 3;
constexpr int32_t kDescAccessRead = 1;
constexpr int32_t kDescAccessReadWrite = 3;

// Copies a property's value out: at most size bytes, and no more than its naturalSize.
KcsError copyPropertyOut(const void* source, uint32_t naturalSize, uint32_t size, void* data);

KcsError cameraPropertySize(const Device& device, uint32_t property, uint32_t& dataType,
                            uint32_t& size);
// Writes at most size bytes, and no more than the property's own size.
KcsError readCameraProperty(const Device& device, uint32_t property, uint32_t size, void* data);
KcsError writeCameraProperty(Device& device, uint32_t property, uint32_t size, const void* data);
KcsError describeCameraProperty(const Device& device, uint32_t property, PropertyDesc& desc);

KcsError framePropertySize(uint32_t property, uint32_t& dataType, uint32_t& size);
KcsError readFrameProperty(const LiveViewFrameObject& frame, uint32_t property, uint32_t size,
                           void* data);

} // namespace kestrel_sdk
