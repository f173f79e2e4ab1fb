// The program's windows, its one camera and the movie-recording state, process-wide.
// UI thread only.
#pragma once

#include <cstdint>

class TForm1;
class TForm2;
class Camera;

// The main window and the live-view window; each constructor stores itself here.
extern TForm1* Form1;
extern TForm2* Form2;
// The camera facade, from the main window's construction until its close.
extern Camera* theCamera;
// A movie recording runs.
extern int32_t movieRecording;
// Timer ticks left before the automatic stop of a recording.
extern int32_t movieTicks;

constexpr int32_t kInitialMovieTicks = 20;
