// Control of the simulated Heron camera behind the stand-in module, for tests, benchmarks and
// scripts. Not part of the module's interface: programs never use it. The module exports one
// extra function, "HeronSimulatorControl", that returns the control of the loaded instance;
// heron_sim::attach() finds it in a module file. The control acts on the instance that the
// program loads from the same file, so a test keeps the module loaded (attach holds it) and
// runs the program in the directory of that file.
// Thread: call from the thread that calls the entry point, between entry-point calls.
#pragma once

#include "heron_module.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace heron_sim {

// One entry-point call as the module received it. objectType and objectId name the addressed
// object (0 and 0 for none); result is the call's immediate result.
struct Command {
    uint32_t objectType;
    uint32_t objectId;
    uint32_t command;
    uint32_t param;
    uint32_t dataType;
    int32_t result;
};

// An item the camera holds (a picture file or a movie), in memory or on its card.
struct Item {
    uint32_t id;
    uint32_t kinds;    // HMD_DATA_KIND_*
    uint32_t fileType; // HMD_FILE_* of its image, or 0 for a movie
    bool inMemory;     // kept in the camera's memory (gone after its transfer)
    std::vector<unsigned char> bytes;
};

// A file the camera made (a picture or a movie, an item added through addItem too), as the
// camera's history keeps it.
struct MadeFile {
    uint32_t id;
    std::string name;  // the camera's own name, e.g. HRN_0001.JPG
    uint32_t kinds;    // HMD_DATA_KIND_*
    uint32_t fileType; // HMD_FILE_* of its image, or 0 for a movie
    bool inMemory;
    uint64_t size; // bytes
    uint64_t hash; // 64-bit FNV-1a of its bytes (sim_media/content_hash.h)
};

// An object the program holds open: its type (HMD_OBJECT_*), the id it was opened under
// and, for items and their data objects, the item's id.
struct OpenObject {
    uint32_t type;
    uint32_t id;
    uint32_t itemId;
    bool operator==(const OpenObject&) const = default;
};

// The parts of the scene, nearest first: the subject moving along its loop, the product
// standing still with the fine print of its label (too fine to resolve in a whole frame,
// legible when zoomed), the landscape behind them.
enum class ScenePart { Subject, Product, FinePrint, Background };

// A point of the live-view AF space (HMD_AF_SPACE_WIDTH x HMD_AF_SPACE_HEIGHT).
struct AfSpacePoint {
    uint32_t x;
    uint32_t y;
};

// Answers of the next transfers (kCapability_Transfer): the form and sizes of the pieces.
struct DeliveryShape {
    bool imageRows = false;       // image-data form (rows) instead of file data
    uint32_t bytesPerRow = 0;     // image-data form: bytes per row; 0 the picture's own
    std::vector<uint32_t> pieces; // piece sizes in bytes (the last repeats); empty: natural
    uint32_t overrun = 0;         // the last piece reaches this many bytes past the total
    uint32_t kindFlags = 0;       // DataInfo.kindFlags; 0: the natural flags
    uint32_t fileType = 0;        // DataInfo.fileType; 0: the item's own
};

class Control {
  public:
    // --- set-up ---
    // Back to the test defaults: one camera, time factor 0, factory settings, empty memory and
    // card, no faults, no pending events or requests, empty command log. The environment is
    // not read again. Objects the program still holds open stay open.
    virtual void reset() = 0;
    // Connected cameras, 0 to 2; the first is a "Heron H-1".
    virtual void setConnectedCameras(int count) = 0;
    // Ids that the module's kCapability_Children lists, as given (an id 0 allowed).
    virtual void setSourceIds(const std::vector<uint32_t>& ids) = 0;
    // Scales every simulated delay: 1 a real camera's timing, 0 none.
    virtual void setTimeFactor(double factor) = 0;
    // The camera's name (kCapability_Name), up to 255 characters.
    virtual void setModelName(const std::string& name) = 0;
    // kCapability_CameraType; 69 (frames with a header) by default.
    virtual void setCameraType(uint32_t type) = 0;
    // kCapability_Battery; -1 for mains power.
    virtual void setBatteryLevel(int32_t level) = 0;

    // --- command results ---
    // The next `times` calls of command (with param, or any param when anyParam) answer
    // result at once and do nothing else; times 0: every call from now on.
    virtual void failCommand(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                             int times) = 0;
    // The next `times` calls of command (with param, or any param when anyParam) answer
    // result at once but are carried out as usual, completion included: 1 (pending) for any
    // command, or 164, 165, 166 or 168 for a start. times 0: every call from now on.
    virtual void acceptCommandWith(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                                   int times) = 0;
    // The next `times` completions of command with param pass result to the completion
    // procedure (the command itself answered 0 and did nothing).
    virtual void failCompletion(uint32_t command, uint32_t param, int32_t result, int times) = 0;
    // Completions come during the command itself instead of at a later poll.
    virtual void setCompleteDuringCall(bool during) = 0;
    // A module that answers late: every completion comes only after this many further polls.
    virtual void setCompletionDelayPolls(int polls) = 0;
    // The next `times` polls answer result (and run no work).
    virtual void failPolls(int32_t result, int times) = 0;
    // A completion that the module delivers although the command's wait already ended:
    // the next command of this kind completes a second time at a later poll.
    virtual void duplicateNextCompletion(uint32_t command, uint32_t param) = 0;
    // Drops every fault above that is not used up yet (failed commands, accept answers,
    // completion results, failing polls, duplicates) and the completion delay.
    virtual void clearFaults() = 0;

    // --- capabilities ---
    // Removes a capability from every object of the type, or changes its type or operations.
    virtual void removeCapability(uint32_t objectType, uint32_t capability) = 0;
    virtual void setCapabilityShape(uint32_t objectType, uint32_t capability, uint32_t type,
                                    uint32_t operations) = 0;
    // Adds a capability to the object type's list and announces the change (event 4 to the open
    // objects of that type, at the next poll); their lists read afterwards hold it.
    virtual void addCapabilityAndAnnounce(uint32_t objectType, uint32_t capability) = 0;
    // The value of an unsigned or integer capability of the first camera as the camera holds it.
    virtual int64_t capabilityValue(uint32_t capability) = 0;

    // --- events and requests ---
    // An event to the event procedure of the open object of that type and id, at the next poll.
    virtual void injectEvent(uint32_t objectType, uint32_t objectId, uint32_t event,
                             uint64_t data) = 0;
    // A question to the program's UI request procedure at the next poll; the answers it gave.
    virtual void raiseUiRequest(uint32_t type, const std::string& prompt,
                                const std::string& detail) = 0;
    virtual std::vector<uint32_t> uiAnswers() = 0;

    // --- observation ---
    virtual std::vector<Command> commandLog() = 0; // the most recent 10000
    virtual void clearCommandLog() = 0;
    virtual int commandCount(uint32_t command) = 0;
    virtual int openObjects() = 0;                        // objects opened and not yet closed
    virtual std::vector<OpenObject> openObjectList() = 0; // the same, each described
    virtual std::vector<int32_t> dataProcAnswers() = 0;

    // --- capture and transfer ---
    virtual std::vector<Item> items() = 0; // what the first camera holds, oldest first
    virtual std::vector<unsigned char> lastPictureBytes() = 0;
    // Every file the first camera made since the last reset, oldest first, whether it still
    // holds it or not; and whether it still holds the item of that id.
    virtual std::vector<MadeFile> madeFiles() = 0;
    virtual bool holdsItem(uint32_t id) = 0;
    // Memory that the cameras' pictures, movies and frames take in this process now, in bytes
    // (whole pages for the large ones): items, thumbnails, last pictures, live-view frames.
    virtual uint64_t memoryHeld() = 0;
    // An item placed on the camera as if shot earlier, announced at the next poll; its id.
    virtual uint32_t addItem(uint32_t kinds, uint32_t fileType, bool inMemory,
                             const std::vector<unsigned char>& bytes) = 0;
    // Data kinds (kCapability_DataKinds) of the next shots' items; 0: the natural kinds.
    virtual void setNextItemKinds(uint32_t kinds) = 0;
    virtual void setDeliveryShape(const DeliveryShape& shape) = 0;
    // Size in bytes of the next pictures (JPEG padded with a comment segment); 0: natural.
    virtual void setPictureSize(uint64_t bytes) = 0;
    // Shots create no item at all (a camera that never reports the picture).
    virtual void setShotsCreateNoItem(bool none) = 0;

    // --- live view ---
    virtual void setLiveViewSize(int width, int height) = 0;
    virtual void setLiveViewFrameRate(double framesPerSecond) = 0;
    // Header fields of the next frames (type 69): coordinate space, AF area, focus byte.
    virtual void setLiveViewHeader(uint16_t coordWidth, uint16_t coordHeight, uint16_t afWidth,
                                   uint16_t afHeight, uint8_t focusState) = 0;
    // The next count frames are cut to at most length bytes (header included).
    virtual void setTruncatedFrames(int count, std::size_t length) = 0;

    // --- movie ---
    // Size in bytes of the next movies (a real movie padded at its end); 0: natural.
    virtual void setMovieSize(uint64_t bytes) = 0;
    // Movie reads report this read length whatever they copied (hostile modules); -1 off.
    virtual void setMovieReadLength(int64_t length) = 0;
    // A stop of the recording creates no movie item.
    virtual void setMovieCreatesNoItem(bool none) = 0;
    // Movie reads that completed, and whether a read with size 0 abandoned a copy.
    virtual int movieReads() = 0;
    virtual bool movieReadAbandoned() = 0;

    // --- settings ---
    // A name list as the camera reports it: the raw block (count = its byte length) and the
    // current position (0-based).
    virtual void setNameList(uint32_t capability, const std::vector<char>& block,
                             uint32_t current) = 0;
    virtual void setAfModes(const std::vector<uint32_t>& codes, uint32_t current) = 0;
    // The exposure compensation steps in thirds of an EV as the camera lists them, and the
    // position in force (0-based); the compensation in force in thirds (0 when the position
    // names no step).
    virtual void setExposureSteps(const std::vector<int32_t>& thirds, uint32_t current) = 0;
    virtual int32_t exposureThirds() = 0;

    // --- lens ---
    // The lens's focus position, from 0 (the nearest it focuses on) to 1000 (infinity); 700,
    // where nothing is sharp, after a reset.
    virtual int lensPosition() = 0;
    virtual void setLensPosition(int position) = 0;
    // The lens position at which the part is sharp.
    virtual int sharpLensPosition(ScenePart part) = 0;
    // The lens position at which what lies under the AF area is sharp now: where contrast AF
    // would put the lens.
    virtual int afTargetLensPosition() = 0;
    // A point of the part in the AF space: the subject's centre at the last frame, the
    // product's centre, the fine print's centre, or a point of the sky that nothing ever
    // covers.
    virtual AfSpacePoint scenePoint(ScenePart part) = 0;

    // --- the camera's own shutter ---
    // The shutter button on the camera pressed: one shot at the settings in force, its items
    // (kCapability_ShotOrigin HMD_SHOT_ON_BODY) kept in memory or on the card as the save
    // target says. False when the camera takes no shot (a movie records).
    virtual bool pressBodyShutter() = 0;

  protected:
    ~Control() = default;
};

// Loads the module file (keeping it loaded while the process runs) and returns its control;
// null when the file has no control.
Control* attach(const std::string& modulePath);

} // namespace heron_sim

extern "C" HMD_API heron_sim::Control* HeronSimulatorControl(void);
