// One simulated Kestrel camera: what the SDK has set up with it (session, event handler,
// capacity) and what the camera itself holds (settings, card, live view, focus, movie).
// UI thread only.
#pragma once

#include "camera_card.h"
#include "focus_model.h"
#include "kcsdk.h"
#include "live_view_pace.h"
#include "property_store.h"
#include "sim_timing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel_sdk {

struct EventHandlerRegistration {
    KcsObjectEventHandler handler;
    uint32_t event;
    void* context;
};

// A download that stops part-way: after this many bytes it answers code.
struct DownloadFault {
    uint64_t bytes;
    KcsError code;
};

// Test settings for the next shots and downloads.
struct CaptureOptions {
    uint32_t announceEvent = KCS_EVENT_ITEM_CREATED;
    int extraItems = 0;
    std::optional<std::string> nextFileName;
    uint64_t pictureSize = 0; // 0: natural size
    std::optional<DownloadFault> downloadFault;
};

struct LiveViewState {
    int width = 1024;
    int height = 576;
    KcsCoordinateSystem coordinates{6000, 3376};
    double framesPerSecond = 30;
    int notReadyFrames = 0;
    int truncatedFrames = 0;
    size_t truncatedLength = 0;
    LiveViewPace pace;
    int zoom = KCS_ZOOM_1X;
    std::optional<KcsPoint> zoomCentre; // none: the centre of the coordinate system
};

struct MovieState {
    bool recording = false;
    Clock::time_point startedAt{};
};

class Device {
  public:
    explicit Device(int deviceIndex);

    // Back to the camera's factory state: settings, empty card, file numbers from 1.
    void resetCamera(int32_t batteryLevel);
    // The SDK let go of the camera: no session, no handler.
    void closeLink();
    // The name for the next file: the test's name if one is pending, else the given one.
    std::string takeFileName(const std::string& cameraName);
    // The PC has told the camera how much room it has for pictures.
    bool hasHostCapacity() const;

    const int index;
    std::string model;

    bool sessionOpen = false;
    std::optional<EventHandlerRegistration> handler;
    Capacity capacity{};

    PropertyStore properties;
    CameraCard card;
    CaptureOptions capture;
    LiveViewState liveView;
    FocusModel focus;
    MovieState movie;
    int fileNumber = 0;
    SharedBytes lastPicture;
    // The running series of the camera's own shots; a new value ends the one before.
    uint64_t bodyShotChain = 0;
};

std::string defaultModelName(int deviceIndex);

} // namespace kestrel_sdk
