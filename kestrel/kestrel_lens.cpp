// KestrelCamera lens and live-view zoom: the focus drive, the AF point and the zoom.
#include "kestrel_camera.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kListedFactors[] = {KCS_ZOOM_5X, KCS_ZOOM_10X};

} // namespace

KcsError KestrelCamera::driveFocus(int32_t step) {
    return KcsSendCommand(camera, KCS_CMD_DRIVE_FOCUS, step);
}

KcsError KestrelCamera::placeAfPoint(KcsPoint centre) {
    return KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_AF_POINT, 0, sizeof centre, &centre);
}

// The centre first, so that the first magnified frame already shows the region asked for.
KcsError KestrelCamera::zoomLiveView(int32_t factor, KcsPoint centre) {
    if (factor != KCS_ZOOM_1X) {
        const KcsError placed =
            KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM_POSITION, 0, sizeof centre, &centre);
        if (placed != KCS_OK)
            return placed;
    }
    return KcsSetPropertyData(camera, KCS_PROP_LIVE_VIEW_ZOOM, 0, sizeof factor, &factor);
}

bool KestrelCamera::liveViewZoomListed() {
    PropertyDesc desc{};
    if (KcsGetPropertyDesc(camera, KCS_PROP_LIVE_VIEW_ZOOM, &desc) != KCS_OK)
        return false;
    const int32_t count =
        std::clamp<int32_t>(desc.numElements, 0, static_cast<int32_t>(std::size(desc.values)));
    const int32_t* first = desc.values;
    const int32_t* end = first + count;
    return std::all_of(std::begin(kListedFactors), std::end(kListedFactors),
                       [&](int32_t factor) { return std::find(first, end, factor) != end; });
}
