/*
 * Holds the operations the Heron targets run on an opened camera, with FUZZ_CHECKs on what the
 * window reads afterwards. The checks cover name tables with counts in range and terminated
 * entries, a frame pointer that agrees with the shared block, and exactly one movie transfer
 * outcome. readFrame sums every frame byte into a volatile, so the reads cannot be optimised away,
 * then frees the block as the window does.
 */
#include "heron_operations.h"

#include "check.h"
#include "heron/heron_tables.h"
#include "state/shared_state.h"

#include <cstdlib>
#include <cstring>

namespace heron_operations {
namespace {

// The first count entries of a table are terminated texts, and count fits the table.
void checkNames(const char* first, int32_t count, int entries, int length) {
    // Rejects negative counts and counts larger than the table.
    FUZZ_CHECK(count >= 0 && count <= entries);
    for (int32_t i = 0; i < count; ++i)
        FUZZ_CHECK(strnlen(first + static_cast<std::size_t>(i) * length, length) <
                   static_cast<std::size_t>(length));
}

// Reads every byte of the frame the window is given, then frees it as the window does.
void readFrame(const HeronCamera& camera) {
    // The frame and the shared block must be both null or both set.
    FUZZ_CHECK((camera.liveViewFrame == nullptr) == (liveViewBlock == nullptr));
    unsigned sum = 0;
    for (uint32_t i = 0; i < camera.liveViewFrameLength; ++i)
        sum += camera.liveViewFrame[i];
    volatile unsigned sink = sum;
    (void)sink;
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
}

} // namespace

void nameLists(HeronCamera& camera) {
    camera.listIso();
    camera.listQuality();
    camera.listImageSize();
    camera.listWhiteBalance();
    checkNames(camera.isoNames[0], camera.isoCount, kHeronSettingNameCount,
               kHeronSettingNameLength);
    checkNames(camera.qualityNames[0], camera.qualityCount, kHeronSettingNameCount,
               kHeronSettingNameLength);
    checkNames(imageSizeNames[0], camera.imageSizeCount, kImageSizeNameCount, kImageSizeNameLength);
    checkNames(heronWhiteBalanceNames[0], camera.whiteBalanceCount, kHeronWhiteBalanceNameCount,
               kHeronWhiteBalanceNameLength);
    camera.setIso(camera.isoCurrent - 1);
    camera.setQuality(camera.qualityCurrent - 1);
    camera.setImageSize(camera.imageSizeCurrent - 1);
    camera.setWhiteBalance(camera.whiteBalanceCurrent - 1);
}

void afModes(HeronCamera& camera) {
    camera.listAfMode();
    FUZZ_CHECK(camera.afModeCount >= 0 && camera.afModeCount <= kAfModeIdCount);
    camera.listAfArea();
    camera.setAfMode(camera.afModeCurrent);
    camera.setAfArea(camera.afAreaCurrent);
}

void liveView(HeronCamera& camera) {
    liveViewRunning = 1;
    camera.liveViewOn();
    for (int frame = 0; frame < 2; ++frame) {
        camera.getLiveViewImage();
        readFrame(camera);
    }
    liveViewRunning = 0;
    camera.liveViewOff();
}

void movie(HeronCamera& camera) {
    camera.startMovie();
    camera.stopMovie();
    // runHeron zeroes both counters before each run, so exactly one transfer must have succeeded
    // or failed.
    FUZZ_CHECK(transfered + transferFailed == 1);
}

void capabilities(HeronCamera& camera) {
    camera.batteryLevel();
    camera.listAfArea();
    camera.liveViewOn();
    camera.liveViewOff();
}

void events(HeronCamera& camera) {
    for (int i = 0; i < 3; ++i)
        camera.batteryLevel();
    camera.listAfArea();
}

} // namespace heron_operations
