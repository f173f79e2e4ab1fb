/*
 * Defines the process-wide camera pointer, null until set, and movie flag.
 */
#include "camera_globals.h"

Camera* theCamera = nullptr;
int32_t movieRecording = 0;
