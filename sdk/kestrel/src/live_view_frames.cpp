/*
 * Holds the one process-wide loop of live-view frames, built on first use.
 */
#include "live_view_frames.h"

namespace kestrel_sdk {

LiveViewFrames& liveViewFrames() {
    static LiveViewFrames instance;
    return instance;
}

} // namespace kestrel_sdk
