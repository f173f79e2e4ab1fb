/*
 * Defines the process-wide window pointers, null at start, and the recording's tick count.
 */
#include "window_globals.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
int32_t movieTicks = kInitialMovieTicks;
