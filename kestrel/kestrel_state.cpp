/*
 * Defines the driver's process-wide values, each zeroed, empty or null until the camera code sets
 * it.
 */
#include "kestrel_state.h"

int32_t filesRemaining = 0;
char fname[kFileNameLength] = {};
uint8_t deleteAfterDownload = 0;
uint32_t savedOutputDevice = 0;
KcsRef imageStreamRef = nullptr;

const char* whiteBalanceNamePtrs[kWhiteBalanceNameSlots] = {};
const char* afModeNamePtrs[kAfModeNameSlots] = {};
