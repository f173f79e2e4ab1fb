// KestrelCamera: the Kestrel driver. Opens the first Kestrel camera through the SDK and
// carries out captures (to the PC or to the camera card), downloads, live view, movies, focus
// and settings.
// Every method runs on the UI thread; captures wait in a nested message loop.
#pragma once

#include "kcsdk.h"
#include "naming/file_namer.h"
#include "naming/shot.h"
#include "state/wait_limits.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int kSettingNameCount = 50;
constexpr int kSettingNameLength = 400;
constexpr int kCameraNameLength = 80;

class KestrelCamera {
  public:
    KestrelCamera();
    virtual ~KestrelCamera();
    KestrelCamera(const KestrelCamera&) = delete;
    KestrelCamera& operator=(const KestrelCamera&) = delete;

    virtual char* getQualityNames();
    virtual char* getIsoNames();
    virtual char* getCameraName();

    // Capture and download
    void takePicture();
    void takePictureToFile();
    // A shot that stays on the camera card: nothing is announced or downloaded.
    void takePictureToCard();
    // The SDK's object events; context is the camera.
    static KcsError handleObjectEvent(uint32_t event, KcsRef item, void* context);
    // True when the driver keeps the item (a picture of the camera's own shutter button).
    bool downloadImage(KcsRef item);
    // The session the files go to; the driver's own (today's naming in the working directory)
    // until the program gives it another, which must outlive the driver.
    void useFileNamer(naming::FileNamer& namer) { fileNamer = &namer; }

    // Pictures taken with the camera's own shutter button, announced at any time and fetched
    // between commands. bodyShotArrived (when set) is told of each one as it is announced.
    std::function<void()> bodyShotArrived;
    bool bodyShotsWaiting() const { return !bodyShotItems.empty(); }
    // Each waiting picture into a file of the session (the names written go to names), then
    // gone from the camera unless the session keeps the camera's copy; false when one failed
    // (it stays on the camera and is not tried again).
    bool fetchBodyShots(std::vector<std::string>& names);
    // The save target that announces the body's pictures to the PC, set when another is in
    // force. Not while a movie records (the movie needs the card's).
    void prepareForBodyShots();

    // Live view, movie, focus, battery
    void liveViewOn();
    void liveViewOff();
    void getLiveViewImage();
    void startMovie();
    void stopMovie();
    void autoFocus();
    int32_t batteryLevel();

    // Lens and live-view zoom; the camera's answer is returned. The focus drive and the zoom
    // work only while live view goes to the PC (else KCS_ERR_DEVICE_BUSY).
    // One step of the focus drive: KCS_FOCUS_NEAR_* or KCS_FOCUS_FAR_*.
    KcsError driveFocus(int32_t step);
    // The AF point's centre, in the live-view coordinate system.
    KcsError placeAfPoint(KcsPoint centre);
    // Live view magnified by a KCS_ZOOM_* factor around a centre in the coordinate system.
    KcsError zoomLiveView(int32_t factor, KcsPoint centre);
    // Whether the camera lists the live-view zoom's 5x and 10x.
    bool liveViewZoomListed();

    // Shooting settings
    void listIso();
    void listQuality();
    void listWhiteBalance();
    void listAfMode();
    // Exposure compensation: the steps in thirds of an EV are exposureDesc.values.
    void listExposure();
    KcsError setIso(int32_t position);
    KcsError setQuality(int32_t position);
    KcsError setWhiteBalance(int32_t position);
    KcsError setAfMode(int32_t position);
    KcsError setExposure(int32_t position);

    KcsRef camera = nullptr;
    KcsRef cameraList = nullptr;
    uint32_t lastResult = 0;
    uint32_t cameraListCount = 0;
    DeviceInfo deviceInfo{};
    char cameraName[kCameraNameLength] = {};
    unsigned char* liveViewFrame = nullptr;
    uint32_t liveViewFrameLength = 0;
    char isoNames[kSettingNameCount][kSettingNameLength] = {};
    int32_t isoCount = 0;
    int32_t isoCurrent = 0;
    int32_t afModeCount = 0;
    int32_t afModeCurrent = 0;
    PropertyDesc isoDesc{};
    PropertyDesc afModeDesc{};
    PropertyDesc qualityDesc{};
    PropertyDesc whiteBalanceDesc{};
    int32_t whiteBalanceCount = 0;
    int32_t whiteBalanceCurrent = 0;
    int32_t captureOk = 0;
    // The camera's answer to the last shot's take-picture command (KCS_ERR_DEVICE_BUSY while
    // it cannot shoot, a movie recording say).
    KcsError shutterResult = KCS_OK;
    PropertyDesc exposureDesc{};
    int32_t exposureCount = 0;
    int32_t exposureCurrent = 0;
    char qualityNames[kSettingNameCount][kSettingNameLength] = {};
    int32_t qualityCount = 0;
    int32_t qualityCurrent = 0;
    int32_t kestrelCount = 0;

    // Longest time a capture waits without any camera event before it gives up.
    int downloadTimeoutMs = kPictureWaitLimitMs;

  private:
    void startShot();
    void keepBodyShot(KcsRef item);
    bool fetchBodyShot(KcsRef item, std::string& name);
    // Where the camera puts a picture for the PC: the PC only, or the card as well.
    int32_t pictureTarget() const;
    naming::Shot& shotOf(const char* cameraFileName, bool expected);
    void prepareCapture();
    void readOutputDevice();
    KcsError setSaveTo(int32_t target);
    KcsError giveHostCapacity();
    // Nested message loop until the expected downloads are done; false when it ended
    // otherwise (a download failed, the application quits, or no camera event came within
    // downloadTimeoutMs).
    bool waitForDownloads();
    // Reads property 0x500 and, when that works, writes it back with bits set and cleared.
    void changeOutputDevice(uint32_t set, uint32_t clear);
    void restoreOutputDevice();
    // Lists one setting: the value in force, the allowed values (at most capacity of them)
    // and an entry made for each; current becomes 1-based, 0 when nothing matches.
    template <typename MakeEntry>
    void listSetting(uint32_t property, PropertyDesc& desc, int32_t& count, int32_t& current,
                     int32_t capacity, const char* descError, MakeEntry makeEntry);
    // Writes the allowed value at a list position; a position outside the list sends nothing.
    KcsError setListedValue(uint32_t property, const PropertyDesc& desc, int32_t count,
                            int32_t position);

    naming::FileNamer ownFileNamer;
    naming::FileNamer* fileNamer = &ownFileNamer;
    // The shot of the capture or movie under way, and of the files that no command expects.
    std::optional<naming::Shot> captureShot;
    std::optional<naming::Shot> otherShot;
    std::deque<KcsRef> bodyShotItems;
    int32_t saveTarget = 0;
};
