/*
 * Reads, writes and describes the AF point, zoom and zoom position properties, and runs the focus
 * drive. Points are checked against the live-view coordinate system, which is half-open. Zoom,
 * zoom position and focus drive answer DEVICE_BUSY unless liveViewToPc holds, but placing the AF
 * point does not need it. The stored zoom and zoom centre then give the zoomed rectangle and the
 * LensView that live-view frames are built from.
 */
#include "lens_controls.h"

#include "camera_properties.h"
#include "live_view.h"

#include <cstdlib>
#include <cstring>

namespace kestrel_sdk {
namespace {

// These are the values listed in the zoom property's enumeration description.
constexpr int32_t kZoomChoices[] = {KCS_ZOOM_1X, KCS_ZOOM_5X, KCS_ZOOM_10X};

bool insideCoordinates(KcsPoint point, KcsCoordinateSystem coordinates) {
    // Width and height themselves are out of range. With a width of 6000, x = 5999 is accepted and
    // x = 6000 is rejected.
    return point.x >= 0 && point.y >= 0 && point.x < coordinates.width &&
           point.y < coordinates.height;
}

KcsError readPoint(const void* data, uint32_t size, KcsPoint& point) {
    // Short or null buffers are refused, and larger ones are read only up to one KcsPoint. memcpy
    // avoids any alignment demand on the caller's buffer.
    if (data == nullptr || size < sizeof(KcsPoint))
        return KCS_ERR_INVALID_PARAMETER;
    std::memcpy(&point, data, sizeof point);
    return KCS_OK;
}

KcsPoint zoomCentre(const Device& device) {
    KcsCoordinateSystem coordinates = device.liveView.coordinates;
    // An unset zoom centre reads as the middle of the coordinate system.
    return device.liveView.zoomCentre.value_or(
        KcsPoint{coordinates.width / 2, coordinates.height / 2});
}

KcsError placeAfPoint(Device& device, uint32_t size, const void* data) {
    KcsPoint point{};
    if (KcsError result = readPoint(data, size, point))
        return result;
    if (!insideCoordinates(point, device.liveView.coordinates))
        return KCS_ERR_INVALID_PARAMETER;
    device.focus.placeAfPoint(point);
    return KCS_OK;
}

KcsError setZoom(Device& device, uint32_t size, const void* data) {
    if (data == nullptr || size < sizeof(int32_t))
        return KCS_ERR_INVALID_PARAMETER;
    int32_t factor = 0;
    std::memcpy(&factor, data, sizeof factor);
    // The value is validated before the busy check, so a bad factor reports INVALID_PARAMETER even
    // when live view is not going to the PC.
    if (!sim_media::isZoomFactor(factor))
        return KCS_ERR_INVALID_PARAMETER;
    if (!liveViewToPc(device))
        return KCS_ERR_DEVICE_BUSY;
    device.liveView.zoom = factor;
    return KCS_OK;
}

KcsError setZoomPosition(Device& device, uint32_t size, const void* data) {
    KcsPoint point{};
    if (KcsError result = readPoint(data, size, point))
        return result;
    if (!insideCoordinates(point, device.liveView.coordinates))
        return KCS_ERR_INVALID_PARAMETER;
    if (!liveViewToPc(device))
        return KCS_ERR_DEVICE_BUSY;
    device.liveView.zoomCentre = point;
    return KCS_OK;
}

} // namespace

bool isLensProperty(uint32_t property) {
    return property == KCS_PROP_LIVE_VIEW_AF_POINT || property == KCS_PROP_LIVE_VIEW_ZOOM ||
           property == KCS_PROP_LIVE_VIEW_ZOOM_POSITION;
}

KcsError lensPropertySize(uint32_t property, uint32_t& dataType, uint32_t& size) {
    // Every property other than the zoom is treated as a point, so callers must filter with
    // isLensProperty first.
    if (property == KCS_PROP_LIVE_VIEW_ZOOM) {
        dataType = KCS_DATA_TYPE_INT32;
        size = sizeof(int32_t);
    } else {
        dataType = KCS_DATA_TYPE_POINT;
        size = sizeof(KcsPoint);
    }
    return KCS_OK;
}

KcsError readLensProperty(const Device& device, uint32_t property, uint32_t size, void* data) {
    switch (property) {
    case KCS_PROP_LIVE_VIEW_AF_POINT: {
        KcsPoint point = device.focus.afPoint(device.liveView.coordinates);
        return copyPropertyOut(&point, sizeof point, size, data);
    }
    case KCS_PROP_LIVE_VIEW_ZOOM:
        return copyPropertyOut(&device.liveView.zoom, sizeof(int32_t), size, data);
    // Anything that is neither the AF point nor the zoom is answered as the zoom position.
    default: {
        KcsPoint point = zoomCentre(device);
        return copyPropertyOut(&point, sizeof point, size, data);
    }
    }
}

KcsError writeLensProperty(Device& device, uint32_t property, uint32_t size, const void* data) {
    switch (property) {
    case KCS_PROP_LIVE_VIEW_AF_POINT:
        return placeAfPoint(device, size, data);
    case KCS_PROP_LIVE_VIEW_ZOOM:
        return setZoom(device, size, data);
    default:
        return setZoomPosition(device, size, data);
    }
}

KcsError describeLensProperty(uint32_t property, PropertyDesc& desc) {
    // Only the zoom gets an enumeration form. For the point properties, the form and values fields
    // stay as the caller left them.
    desc.access = kDescAccessReadWrite;
    if (property == KCS_PROP_LIVE_VIEW_ZOOM) {
        desc.form = kDescFormEnumeration;
        desc.numElements = static_cast<int32_t>(std::size(kZoomChoices));
        std::copy(std::begin(kZoomChoices), std::end(kZoomChoices), desc.values);
    }
    return KCS_OK;
}

KcsError driveFocus(Device& device, int32_t step) {
    // Zero and values outside NEAR_LARGE to FAR_LARGE are refused before the busy check.
    if (step == 0 || step < KCS_FOCUS_NEAR_LARGE || step > KCS_FOCUS_FAR_LARGE)
        return KCS_ERR_INVALID_PARAMETER;
    if (!liveViewToPc(device))
        return KCS_ERR_DEVICE_BUSY;
    // The step size comes from matching the magnitude against the FAR values, so a near step maps
    // to Small or Medium only if it is their negative. Any other magnitude falls to Large. The
    // sign sets the direction, with positive meaning toward infinity.
    const FocusStep size = std::abs(step) == KCS_FOCUS_FAR_SMALL    ? FocusStep::Small
                           : std::abs(step) == KCS_FOCUS_FAR_MEDIUM ? FocusStep::Medium
                                                                    : FocusStep::Large;
    device.focus.drive(size, step > 0);
    return KCS_OK;
}

KcsRect liveViewZoomRect(const Device& device) {
    KcsCoordinateSystem coordinates = device.liveView.coordinates;
    KcsPoint centre = zoomCentre(device);
    // sim_media::zoomRect derives the shown rectangle from the zoom factor and centre.
    sim_media::CoordRect rect = sim_media::zoomRect(device.liveView.zoom, {centre.x, centre.y},
                                                    coordinates.width, coordinates.height);
    return KcsRect{rect.x, rect.y, rect.width, rect.height};
}

LensView liveViewLens(const Device& device) {
    KcsRect rect = liveViewZoomRect(device);
    KcsCoordinateSystem coordinates = device.liveView.coordinates;
    // The focus model supplies the lens position, and the zoomed rectangle is converted into a
    // frame region.
    return LensView{device.focus.lensPosition(),
                    sim_media::regionOf({rect.x, rect.y, rect.width, rect.height},
                                        coordinates.width, coordinates.height)};
}

} // namespace kestrel_sdk
