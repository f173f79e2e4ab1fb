/*
 * Defines the shared values declared in the header, each starting at zero or null, so a run begins
 * with memory delivery, no picture buffer, empty saved names, no transfer flagged and no live
 * view.
 */
#include "shared_state.h"

int32_t fileto = 0;
int32_t imagesPerShot = 0;
unsigned char* imageBuffer = nullptr;
uint32_t imageBufferSize = 0;
char savedFileNames[kSavedFileNameCount][kSavedFileNameLength] = {};
int32_t downloadComplete = 0;
int32_t transfered = 0;
int32_t downloadFailed = 0;
int32_t transferFailed = 0;
int32_t liveViewRunning = 0;

KcsRef liveViewStreamRef = nullptr;
void* liveViewBlock = nullptr;
int32_t liveViewCoordWidth = 0;
int32_t liveViewCoordHeight = 0;
int32_t afFrameLeft = 0;
int32_t afFrameRight = 0;
int32_t afFrameTop = 0;
int32_t afFrameBottom = 0;
int32_t afFrameWidth = 0;
int32_t afFrameHeight = 0;
int32_t afInFocus = 0;
