// The program's windows, its one camera and the movie-recording state, process-wide.
// UI thread only.
#pragma once

#include "control/camera_globals.h"

#include <cstdint>

class TForm1;
class TForm2;

// The main window and the live-view window; each constructor stores itself here.
extern TForm1* Form1;
extern TForm2* Form2;
// Timer ticks left before the automatic stop of a recording.
extern int32_t movieTicks;

constexpr int32_t kInitialMovieTicks = 20;
