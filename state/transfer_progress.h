// The window's transfer-progress functions that the drivers call while data arrives.
// Defined by the application (they move the main window's transfer bar).
#pragma once

#include "kcsdk.h"

#include <cstdint>

// Kestrel SDK progress callback: percentage 0 to 100; context ignored; cancel left alone.
KcsError transferProgressCallback(uint32_t percentage, void* context, int32_t* cancel);

// Heron progress: percentage 0 to 100.
void setTransferProgress(uint32_t percentage);
