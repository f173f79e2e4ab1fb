// The live-view aids in the "Live View" window: each aid's own cost in the window's rendering of
// a frame, the window's cycle with every aid on, and resident memory while the aids are switched
// on and off, all against a plain decode measured in the same run.
#pragma once

#include "live_view_window.h"

struct WindowAidsPlan {
    int renderRounds; // rounds of rendering the stored frames; the best counts
    int loopFrames; // frames per run of the window's loop with every aid on
    int loopRuns;   // runs, each against plain decodes before and after it; the median counts
    int memoryFrames;
};

// Every aid on in the open live-view window (peaking, histogram, clipping, the thirds grid and
// the onion skin of a last picture).
void turnEveryAidOn();

// With the windows open on the Kestrel camera and live view off: the figures above, in CPU time
// as ratios to a plain decode of the same frames; the cycle also in wall time, against
// plainDecode (wall seconds per frame of a plain decode of the camera's frames). Each must have
// rendered what it counts; else the benchmark ends with status 1 and the reason.
void benchWindowAids(FrameSize size, const WindowAidsPlan& plan, double plainDecode);
