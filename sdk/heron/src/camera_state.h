// One simulated Heron camera: its settings, the pictures and movies it holds, its live view,
// its movie recording and the test settings of its next shots. Entry-point thread only.
#pragma once

#include "camera_settings.h"
#include "heron_module_sim.h"
#include "lens.h"
#include "module_timing.h"
#include "movie_content.h"
#include "sim_media/bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace heron_module {

// What a picture shows, so that its pixels can be made again for the image-data form.
struct PictureOrigin {
    sim_media::StillScene scene;
    int width;
    int height;
};

struct StoredItem {
    uint32_t id = 0;
    uint32_t kinds = 0;    // HMD_DATA_KIND_*
    uint32_t fileType = 0; // HMD_FILE_* of its image; 0 for a movie
    bool inMemory = false;
    std::string name;
    bool bodyShutter = false; // taken with the camera's own shutter button
    sim_media::SharedBytes bytes;
    sim_media::SharedBytes thumbnail;
    std::optional<PictureOrigin> origin;
    std::shared_ptr<const MovieContent> movie;
};

// A file the camera made, as its history keeps it: the hash of its bytes, not the bytes.
struct MadeRecord {
    uint32_t id;
    std::string name;
    uint32_t kinds;
    uint32_t fileType;
    bool inMemory;
    uint64_t size;
    uint64_t hash; // sim_media::contentHash
};

// The history's record of an item just made.
MadeRecord madeRecordOf(const StoredItem& item);

struct LiveViewHeader {
    uint16_t coordWidth;
    uint16_t coordHeight;
    uint16_t afWidth;
    uint16_t afHeight;
    uint8_t focusState;
};

struct LiveViewState {
    bool on = false;
    Clock::time_point startedAt{};
    int64_t lastChosen = -1; // the frame number the last get chose
    int width = 768;
    int height = 512;
    double framesPerSecond = 30;
    std::optional<LiveViewHeader> header;
    int truncatedFrames = 0;
    size_t truncatedLength = 0;
    sim_media::SharedBytes currentFrame;
    bool focusHeld = false;
    Clock::time_point focusedAt{};
    int64_t focusedFrame = 0;
};

struct MovieState {
    bool recording = false;
    Clock::time_point startedAt{};
    uint64_t nextSize = 0;
    int64_t readLengthOverride = -1;
    bool createsNoItem = false;
    int reads = 0;
    bool abandoned = false;
};

struct CaptureOptions {
    uint32_t nextKinds = 0;
    uint64_t pictureSize = 0;
    bool noItem = false;
    heron_sim::DeliveryShape delivery;
};

struct CameraState {
    // Back to the factory state: settings, empty memory and card, numbers from 1.
    void reset(int index, int32_t batteryLevel);

    StoredItem* findItem(uint32_t id);
    bool removeItem(uint32_t id);
    // Data object ids of an item: 1 image, 4 movie, 8 thumbnail, as its kinds say.
    static std::vector<uint32_t> dataIdsOf(const StoredItem& item);

    std::string model;
    uint32_t cameraType = HMD_CAMERA_TYPE_WITH_HEADER;
    int32_t battery = 0;
    uint32_t saveTarget = HMD_SAVE_TO_CARD;
    CameraSettings settings;
    std::vector<StoredItem> items;
    // Every item stored since the last reset, oldest first, whether still held or not.
    std::vector<MadeRecord> made;
    uint32_t nextItemId = 0;
    int shotNumber = 0;
    sim_media::SharedBytes lastPicture;
    LensState lens;
    LiveViewState liveView;
    MovieState movie;
    CaptureOptions capture;
};

std::string defaultModelName(int index);

} // namespace heron_module
