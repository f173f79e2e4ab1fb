// The transfer-progress functions that the drivers call while data arrives.
// Defined by the command layer (they reach the main window's transfer bar through it).
#pragma once

#include "kcsdk.h"

#include <cstdint>

// Kestrel SDK progress callback: percentage 0 to 100; context ignored; cancel left alone.
KcsError transferProgressCallback(uint32_t percentage, void* context, int32_t* cancel);

// Heron progress: percentage 0 to 100.
void setTransferProgress(uint32_t percentage);
