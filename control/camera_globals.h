// The program's one camera and its movie-recording flag, process-wide. The command layer
// writes them; the windows and the tools that drive them read them. UI thread only.
#pragma once

#include <cstdint>

class Camera;

// The camera facade, from the command layer's construction until the program closes.
extern Camera* theCamera;
// A movie recording runs.
extern int32_t movieRecording;
