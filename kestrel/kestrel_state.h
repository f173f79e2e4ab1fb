// Process-wide values of the Kestrel driver (capture bookkeeping and setting-name tables).
// UI thread only.
#pragma once

#include "kcsdk.h"

#include <cstdint>

constexpr int kFileNameLength = 4096;
constexpr int kWhiteBalanceNameSlots = 24;
constexpr int kAfModeNameSlots = 12;

// Downloads still expected for the current capture.
extern int32_t filesRemaining;
// The camera's name of the file most recently written to disk.
extern char fname[kFileNameLength];
// 1: each downloaded item is deleted from the camera card afterwards (movies).
extern uint8_t deleteAfterDownload;
// The camera's live-view output device as read at start-up.
extern uint32_t savedOutputDevice;
// The memory stream that holds imageBuffer's bytes; released when the next capture starts.
extern KcsRef imageStreamRef;

// Display texts of the listed white balances and live-view AF modes, by list position.
extern const char* whiteBalanceNamePtrs[kWhiteBalanceNameSlots];
extern const char* afModeNamePtrs[kAfModeNameSlots];
