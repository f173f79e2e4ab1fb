// Process-wide values shared by the drivers and the windows. All run on the UI thread;
// each is zero at program start unless its definition says otherwise.
#pragma once

#include "kcsdk.h"

#include <cstdint>

constexpr int kSavedFileNameCount = 2;
// Room for any name a session gives a file, subfolders included.
constexpr int kSavedFileNameLength = 4096;

// 1: the next delivered picture or movie goes to a file; 0: into memory.
extern int32_t fileto;
// Files one shot produces (1 or 2).
extern int32_t imagesPerShot;
// The picture last delivered into memory and its length in bytes.
extern unsigned char* imageBuffer;
extern uint32_t imageBufferSize;
// Names of the files the latest capture or movie wrote on the PC.
extern char savedFileNames[kSavedFileNameCount][kSavedFileNameLength];
// The expected transfer has finished: Kestrel downloads, Heron deliveries.
extern int32_t downloadComplete;
extern int32_t transfered;
// An expected Kestrel download failed: the item stays on the camera, no file was written.
extern int32_t downloadFailed;
// Heron: the expected movie did not arrive (the movie stays on the camera).
extern int32_t transferFailed;
// The window's live-view loop runs.
extern int32_t liveViewRunning;

// Live-view values left by each frame fetch.
extern KcsRef liveViewStreamRef;
extern void* liveViewBlock;
extern int32_t liveViewCoordWidth;
extern int32_t liveViewCoordHeight;
extern int32_t afFrameLeft;
extern int32_t afFrameRight;
extern int32_t afFrameTop;
extern int32_t afFrameBottom;
extern int32_t afFrameWidth;
extern int32_t afFrameHeight;
extern int32_t afInFocus;
