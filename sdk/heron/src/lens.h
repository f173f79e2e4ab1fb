// The camera's lens and the live-view aids the program drives: the focus position, the AF
// point (the centre of the AF area in the AF space), and the live-view zoom with its centre.
// Entry-point thread only.
#pragma once

#include "heron_module.h"
#include "sim_media/lens.h"

#include <cstdint>

namespace heron_module {

struct LensState {
    int position = sim_media::kLensAtStartUp;
    sim_media::CoordPoint afPoint{HMD_AF_SPACE_WIDTH / 2, HMD_AF_SPACE_HEIGHT / 2};
    uint32_t zoom = HMD_ZOOM_1X;
    sim_media::CoordPoint zoomCentre{HMD_AF_SPACE_WIDTH / 2, HMD_AF_SPACE_HEIGHT / 2};
};

} // namespace heron_module
