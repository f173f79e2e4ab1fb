// HeronCamera lens and live-view zoom: the focus drive, the AF point and the zoom.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"

// A settable unsigned capability of the camera, set and waited for.
int32_t HeronCamera::setLensValue(uint32_t capability, uint32_t value) {
    RefObj* source = findSource();
    if (!hasCapability(source, capability, HMD_CAP_TYPE_UNSIGNED, HMD_OP_SET))
        return HMD_ERR_NOT_SUPPORTED;
    return capSetValueAnswer(source, capability, value);
}

int32_t HeronCamera::driveFocus(uint32_t step) {
    return setLensValue(kCapability_FocusDrive, step);
}

int32_t HeronCamera::placeAfPoint(uint32_t x, uint32_t y) {
    return setLensValue(kCapability_AfPoint, HMD_POINT(x, y));
}

// The centre first, so that the first magnified frame already shows the region asked for.
int32_t HeronCamera::zoomLiveView(uint32_t factor, uint32_t x, uint32_t y) {
    if (factor != HMD_ZOOM_1X) {
        const int32_t placed = setLensValue(kCapability_ZoomCentre, HMD_POINT(x, y));
        if (placed != HMD_OK)
            return placed;
    }
    return setLensValue(kCapability_LiveViewZoom, factor);
}

bool HeronCamera::liveViewZoomListed() {
    RefObj* source = findSource();
    return hasCapability(source, kCapability_LiveViewZoom, HMD_CAP_TYPE_UNSIGNED, HMD_OP_SET) &&
           hasCapability(source, kCapability_ZoomCentre, HMD_CAP_TYPE_UNSIGNED, HMD_OP_SET);
}
