// Control of the simulated Kestrel camera behind the stand-in SDK, for tests and scripts.
// Not part of the camera library's C interface; programs never call it.
// Thread: call from the UI thread, between SDK calls.
#pragma once

#include "kcsdk.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel_sim {

// One SDK call as the camera received it: the function's name and its integer arguments
// in order (handles as their numeric ids, pointers left out), plus a text argument if any.
struct Call {
    std::string function;
    std::vector<long long> args;
    std::string text;
};

// A file the camera made (a picture or a movie), as its history keeps it.
struct MadeFile {
    uint64_t serial;  // the camera's own number for the file, never reused
    std::string name; // as the camera named it
    uint64_t size;    // bytes
    uint64_t hash;    // 64-bit FNV-1a of its bytes (sim_media/content_hash.h)
    bool movie;
};

// Back to the test defaults: the connected cameras and the time factor from the environment
// are dropped; one camera, time factor 0, default model name, settings, battery and lists,
// no faults, empty call log. The SDK's own state (initialised or not, handles) is untouched;
// events already on their way to the program are dropped and the cards are emptied.
// The controls of what a camera holds (model, properties, card, live view) act on the first.
void reset();

// Number of connected cameras (0, 1 or 2). Default: KESTREL_SIM_CAMERAS, else 1.
void setConnectedCameras(int count);
// Model text reported in DeviceInfo.description (cut to 255 characters).
void setModelName(const std::string& name);
// Scales every simulated delay: 1 is a real camera's timing, 0 is no delay at all.
// Default: KESTREL_SIM_TIME_FACTOR, else 1 (0 after reset()).
void setTimeFactor(double factor);

// The nth call (1-based, counted from this request) of the named SDK function answers
// code and does nothing else. nth 0: every call from now on.
void failCall(const std::string& function, int nth, KcsError code);
// Every SDK call of that name, with that first integer argument (a property id or a command)
// answers code from now on.
void failCallWith(const std::string& function, long long firstArgument, KcsError code);
// Drops the faults above and a half-done download not used yet (failDownloadAfter).
void clearFaults();

// Calls received since the last reset or clear (the most recent 10000).
std::vector<Call> callLog();
void clearCallLog();
int callCount(const std::string& function);
// Handles handed out and not yet released (streams, items, frames, lists, cameras).
int liveHandles();
// The numeric id of a handle as the call log shows it: 0 for null, -1 for a value the SDK
// never handed out.
long long handleId(KcsRef ref);
// Times KcsInitializeSDK and KcsTerminateSDK were called since the last reset.
int initializeCount();
int terminateCount();

// Current value of a camera property as the camera holds it.
int32_t propertyValue(uint32_t property);
void setPropertyValue(uint32_t property, int32_t value);

// --- capture and download ---
// Event kind used to announce new items (KCS_EVENT_ITEM_CREATED by default).
void setAnnounceEvent(uint32_t event);
// Extra items announced after each shot, beyond what the quality asks for.
void setExtraItems(int count);
// File name of the next announced item (hostile names in tests); one use.
void setNextFileName(const std::string& name);
// Size in bytes of the next pictures (JPEG padded with a comment segment); 0: natural size.
void setPictureSize(uint64_t bytes);
// The bytes of the last picture the camera produced, as stored on its card.
std::vector<unsigned char> lastPictureBytes();
// Names of the items on the camera card, and of the pictures the camera keeps in its buffer
// for the PC until their download is complete.
std::vector<std::string> cardFileNames();
std::vector<std::string> bufferFileNames();
// Bytes of every item the camera holds, on its card and in its buffer.
uint64_t heldBytes();
// Memory that the cameras' pictures, movies and frames take in this process now, in bytes
// (whole pages for the large ones): cards, buffers, last pictures, live-view frames.
uint64_t memoryHeld();
// The bytes of the card item of that name (the first one if several share it); empty if none.
std::vector<unsigned char> cardFileBytes(const std::string& name);
// Every file the first camera made since the last reset, oldest first, whether it still holds
// it or not; and whether it still holds the file of that serial (on its card or in its buffer).
std::vector<MadeFile> madeFiles();
bool holdsFile(uint64_t serial);
// The next download stops after copying at most `bytes` bytes into its stream and answers code
// (KCS_ERR_TRANSFER for a transfer broken off half-way): a half-done download. One use.
void failDownloadAfter(uint64_t bytes, KcsError code);

// --- live view, focus, movie, battery ---
// The next count live-view downloads answer KCS_ERR_NOT_READY.
void setNotReadyFrames(int count);
// The next count live-view frames are cut to at most length bytes: with a small length a frame
// that no decoder accepts, with 0 an empty frame. Each download still answers KCS_OK.
void setTruncatedFrames(int count, size_t length);
// Frame size of live view in pixels (default 1024 x 576) and the AF coordinate system.
void setLiveViewSize(int width, int height);
void setCoordinateSystem(int width, int height);
// Pace of live view at time factor 1 (default 30 frames per second); 0: no pacing.
void setLiveViewFrameRate(double framesPerSecond);
// The camera's number of the live-view frame delivered last, counted from 0 since the PC
// output went on; -1 before the first.
long long liveViewFrameNumber();
// Focus points reported through KCS_PROP_FOCUS_INFO, with the point count field as given
// (may exceed the points or the record). Clears the simulated autofocus state.
void setFocusPoints(const std::vector<FocusPoint>& points, uint32_t reportedCount);
// Level reported by KCS_PROP_BATTERY_LEVEL; KCS_BATTERY_AC_POWER for mains power.
void setBatteryLevel(int level);

// --- lens ---
// The parts of the scene, nearest first: the subject moving along its loop, the product
// standing still with the fine print of its label (too fine to resolve in a whole frame,
// legible when zoomed), the landscape behind them.
enum class ScenePart { Subject, Product, FinePrint, Background };
// The lens's focus position, from 0 (the nearest it focuses on) to 1000 (infinity); 700, where
// nothing is sharp, after a reset.
int lensPosition();
void setLensPosition(int position);
// The lens position at which the part is sharp.
int sharpLensPosition(ScenePart part);
// The lens position at which what lies under the AF point is sharp now: where an AF run would
// put the lens.
int afTargetLensPosition();
// A point of the part in the AF coordinate system: the subject's centre at the last frame, the
// product's centre, the fine print's centre, or a point of the sky that nothing ever covers.
KcsPoint scenePoint(ScenePart part);

// --- shooting settings ---
// Allowed values reported by KcsGetPropertyDesc and the value in force.
void setPropertyChoices(uint32_t property, const std::vector<int32_t>& values, int32_t current);
// Element count the description reports from now on, whatever the allowed values (negative or
// beyond the 128 values the record holds, for hostile cameras); the values stay as set.
void setReportedChoiceCount(uint32_t property, int32_t count);
// Size KcsGetPropertySize reports for a property (default 4).
void setPropertySize(uint32_t property, uint32_t size);

} // namespace kestrel_sim
