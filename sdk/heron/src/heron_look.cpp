/*
 * Holds the Heron scene style and the frame loop built on it as function-local statics, made on
 * first use and shared by every caller.
 */
#include "heron_look.h"

namespace heron_module {

const sim_media::SceneStyle& heronStyle() {
    static const sim_media::SceneStyle style{{30, 40, 95},
                                             {235, 160, 110},
                                             {95, 120, 60},
                                             {45, 60, 30},
                                             {255, 190, 90},
                                             {30, 90, 200},
                                             5,
                                             "HERON LV"};
    return style;
}

sim_media::LiveViewFrames& heronFrames() {
    // Built from heronStyle(), so the style exists before the frames that use it.
    static sim_media::LiveViewFrames frames(heronStyle());
    return frames;
}

} // namespace heron_module
