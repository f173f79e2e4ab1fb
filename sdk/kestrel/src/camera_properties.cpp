/*
 * Answers property queries for a camera and for a live-view frame. Each camera function sends lens
 * properties to lens_controls and treats the focus-info property as a struct built from the focus
 * and live-view state. The rest are served from device.properties as 32-bit integers. Writes are
 * checked for existence, writability, size and allowed values before their side effects run.
 */
#include "camera_properties.h"

#include "lens_controls.h"
#include "live_view.h"
#include "movie_recorder.h"

#include <algorithm>
#include <cstring>

namespace kestrel_sdk {
namespace {

constexpr uint32_t kValueSize = sizeof(int32_t);

} // namespace

KcsError copyPropertyOut(const void* source, uint32_t naturalSize, uint32_t size, void* data) {
    if (data == nullptr || size == 0)
        return KCS_ERR_INVALID_PARAMETER;
    // For an int32 property, a size of 2 copies 2 bytes and a size of 8 copies 4, leaving the rest
    // of the caller's buffer as it was.
    std::memcpy(data, source, std::min(size, naturalSize));
    return KCS_OK;
}

KcsError cameraPropertySize(const Device& device, uint32_t property, uint32_t& dataType,
                            uint32_t& size) {
    if (isLensProperty(property))
        return lensPropertySize(property, dataType, size);
    if (property == KCS_PROP_FOCUS_INFO) {
        dataType = KCS_DATA_TYPE_FOCUS_INFO;
        // A size reported for the property in device.properties replaces the natural one, here and
        // for the integer properties below.
        size = device.properties.reportedSize(property).value_or(sizeof(FocusInfo));
        return KCS_OK;
    }
    if (device.properties.find(property) == nullptr)
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    dataType = KCS_DATA_TYPE_INT32;
    size = device.properties.reportedSize(property).value_or(kValueSize);
    return KCS_OK;
}

KcsError readCameraProperty(const Device& device, uint32_t property, uint32_t size, void* data) {
    if (isLensProperty(property))
        return readLensProperty(device, property, size, data);
    if (property == KCS_PROP_FOCUS_INFO) {
        auto info = std::make_unique<FocusInfo>();
        // The struct is filled fresh on each read from the focus state and the live-view
        // coordinates.
        device.focus.fill(*info, device.liveView.coordinates);
        return copyPropertyOut(info.get(), sizeof(FocusInfo), size, data);
    }
    const PropertyEntry* entry = device.properties.find(property);
    if (entry == nullptr)
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    return copyPropertyOut(&entry->value, kValueSize, size, data);
}

KcsError writeCameraProperty(Device& device, uint32_t property, uint32_t size, const void* data) {
    if (isLensProperty(property))
        return writeLensProperty(device, property, size, data);
    const PropertyEntry* entry = device.properties.find(property);
    if (entry == nullptr && property != KCS_PROP_FOCUS_INFO)
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    // Focus info has no entry, so writing it is refused as unsupported rather than unavailable.
    if (entry == nullptr || !entry->writable)
        return KCS_ERR_NOT_SUPPORTED;
    if (data == nullptr || size < kValueSize)
        return KCS_ERR_INVALID_PARAMETER;
    int32_t value = 0;
    std::memcpy(&value, data, kValueSize);
    // The value is taken from the first four bytes only, and device.properties decides whether it
    // is allowed.
    if (!device.properties.allows(property, value))
        return KCS_ERR_INVALID_PARAMETER;
    // A movie-record write starts or stops recording and does not store the value.
    if (property == KCS_PROP_MOVIE_RECORD)
        return value == KCS_MOVIE_START ? startMovie(device) : stopMovie(device);
    // The old value is read before the write so that the live-view and save-target checks can
    // compare against it.
    const int32_t previous = device.properties.value(property);
    device.properties.setValue(property, value);
    if (property == KCS_PROP_LIVE_VIEW_OUTPUT)
        liveViewOutputChanged(device, previous, value);
    if (property == KCS_PROP_SAVE_TO && value != previous)
        device.capacity = Capacity{}; // a new save target takes the PC's capacity anew
    return KCS_OK;
}

KcsError describeCameraProperty(const Device& device, uint32_t property, PropertyDesc& desc) {
    // Zeroing leaves form and numElements at 0 for properties with no choices.
    std::memset(&desc, 0, sizeof desc);
    if (isLensProperty(property))
        return describeLensProperty(property, desc);
    if (property == KCS_PROP_FOCUS_INFO) {
        desc.access = kDescAccessRead;
        return KCS_OK;
    }
    const PropertyEntry* entry = device.properties.find(property);
    if (entry == nullptr)
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    desc.access = entry->writable ? kDescAccessReadWrite : kDescAccessRead;
    const std::optional<int32_t> reportedCount = device.properties.reportedChoiceCount(property);
    if (entry->choices.empty() && !reportedCount)
        return KCS_OK;
    desc.form = kDescFormEnumeration;
    size_t count = std::min(entry->choices.size(), std::size(desc.values));
    // A reported choice count replaces the copied count, while at most std::size(desc.values)
    // choices are copied.
    desc.numElements = reportedCount.value_or(static_cast<int32_t>(count));
    std::copy_n(entry->choices.begin(), count, desc.values);
    return KCS_OK;
}

// Frame properties are fixed-size structs: the coordinates and the zoom rectangle only.
KcsError framePropertySize(uint32_t property, uint32_t& dataType, uint32_t& size) {
    switch (property) {
    case KCS_PROP_LIVE_VIEW_COORDINATES:
        dataType = KCS_DATA_TYPE_COORDINATES;
        size = sizeof(KcsCoordinateSystem);
        return KCS_OK;
    case KCS_PROP_LIVE_VIEW_ZOOM_RECT:
        dataType = KCS_DATA_TYPE_RECT;
        size = sizeof(KcsRect);
        return KCS_OK;
    default:
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    }
}

KcsError readFrameProperty(const LiveViewFrameObject& frame, uint32_t property, uint32_t size,
                           void* data) {
    switch (property) {
    case KCS_PROP_LIVE_VIEW_COORDINATES:
        return copyPropertyOut(&frame.coordinates, sizeof(KcsCoordinateSystem), size, data);
    case KCS_PROP_LIVE_VIEW_ZOOM_RECT:
        return copyPropertyOut(&frame.zoomRect, sizeof(KcsRect), size, data);
    default:
        return KCS_ERR_PROPERTY_UNAVAILABLE;
    }
}

} // namespace kestrel_sdk
