/*
 * Writes zero, null or an empty string into each process-wide value the drivers share, clearing
 * the two saved-file names and fname by their first byte and resetting the live-view lens, so a
 * test does not see values left by the one before.
 */
#include "shared_state_reset.h"

#include "kestrel/kestrel_state.h"
#include "state/lens_view.h"
#include "state/shared_state.h"

void resetSharedState() {
    fileto = 0;
    imagesPerShot = 0;
    imageBuffer = nullptr;
    imageBufferSize = 0;
    savedFileNames[0][0] = savedFileNames[1][0] = '\0';
    downloadComplete = 0;
    transfered = 0;
    downloadFailed = 0;
    transferFailed = 0;
    liveViewRunning = 0;
    liveViewStreamRef = nullptr;
    liveViewBlock = nullptr;
    liveViewCoordWidth = liveViewCoordHeight = 0;
    afFrameLeft = afFrameRight = afFrameTop = afFrameBottom = 0;
    afFrameWidth = afFrameHeight = 0;
    afInFocus = 0;
    liveViewLens = {};
    filesRemaining = 0;
    fname[0] = '\0';
    deleteAfterDownload = 0;
    imageStreamRef = nullptr;
}
