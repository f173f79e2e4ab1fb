// Kestrel focus-information scan: the FocusInfo record (its point count included, up to
// beyond the points it holds) into the AF frame of a live-view frame. The input is the
// record's first bytes; the rest is zeros.
#include "check.h"
#include "kestrel/focus_frame.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto focus = std::make_unique<FocusInfo>();
    std::memset(focus.get(), 0, sizeof(FocusInfo));
    std::memcpy(focus.get(), data, std::min(size, sizeof(FocusInfo)));
    afFrameLeft = afFrameRight = afFrameTop = afFrameBottom = 0;
    afInFocus = 0;
    takeAfFrame(*focus);
    if (afInFocus == 0)
        FUZZ_CHECK(afFrameLeft == 0 && afFrameRight == 0 && afFrameTop == 0 && afFrameBottom == 0);
    return 0;
}
