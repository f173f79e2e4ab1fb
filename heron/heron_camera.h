// HeronCamera: the Heron driver. Loads the Heron module found in the working directory, opens
// its first camera (source) and carries out captures, downloads, live view, movies, focus and
// settings through the module's capabilities. UI thread only; its operations block in the
// module's completion waits, during which the module's events may change the object tree.
#pragma once

#include "heron_module.h"
#include "heron_tables.h"
#include "naming/file_namer.h"
#include "naming/shot.h"
#include "ref_obj.h"
#include "state/wait_limits.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

constexpr int kHeronSettingNameCount = 50;
constexpr int kHeronSettingNameLength = 400;
constexpr int kHeronCameraNameLength = 84;
constexpr int kHeronExposureStepCount = 50;

// Where a message goes: the debug output or standard output.
using Say = void (*)(const char* text);
void sayDebug(const char* text);
void sayStdout(const char* text);

class HeronCamera {
  public:
    HeronCamera();
    virtual ~HeronCamera();
    HeronCamera(const HeronCamera&) = delete;
    HeronCamera& operator=(const HeronCamera&) = delete;

    virtual char* getIsoNames();
    virtual char* getQualityNames();
    virtual char* getCameraName();

    void takePicture();
    void takePictureToFile();
    // A shot that stays on the camera card: its pictures are waited for there, none fetched.
    void takePictureToCard();
    void triggerCapture();
    void downloadCaptured();
    void liveViewOn();
    void liveViewOff();
    void getLiveViewImage();
    void startMovie();
    void stopMovie();
    void autoFocus();
    int32_t batteryLevel();
    // The session the files go to; the driver's own (today's naming in the working directory)
    // until the program gives it another, which must outlive the driver.
    void useFileNamer(naming::FileNamer& namer) { fileNamer = &namer; }

    // Pictures taken with the camera's own shutter button. findBodyShots polls the module and
    // tells whether new ones wait (the items on the camera when it is first called are left
    // alone); fetchBodyShots writes each into a file of the session (the names written go to
    // names) and lets the camera drop it unless the session keeps the camera's copy: false
    // when one failed (it stays on the camera and is not tried again).
    bool findBodyShots();
    bool fetchBodyShots(std::vector<std::string>& names);
    // The save target the session's pictures need, set when another is in force.
    void prepareForBodyShots();

    // Lens and live-view zoom; the camera's answer is returned (HMD_OK when done,
    // HMD_ERR_NOT_SUPPORTED when the camera lacks the capability). The focus drive and the zoom
    // work only while live view is on (else HMD_ERR_BUSY).
    // One step of the focus drive: an HMD_FOCUS_STEP_* size, with HMD_FOCUS_TOWARD_INFINITY.
    int32_t driveFocus(uint32_t step);
    // The AF area's centre, in the AF space.
    int32_t placeAfPoint(uint32_t x, uint32_t y);
    // Live view magnified by an HMD_ZOOM_* factor around a centre in the AF space.
    int32_t zoomLiveView(uint32_t factor, uint32_t x, uint32_t y);
    // Whether the camera has a live-view zoom that can be set.
    bool liveViewZoomListed();

    void listIso();
    void setIso(int32_t position);
    void listQuality();
    void setQuality(int32_t position);
    void listImageSize();
    void setImageSize(int32_t position);
    void listWhiteBalance();
    void setWhiteBalance(int32_t position);
    void listAfMode();
    void setAfMode(int32_t position);
    void listAfArea();
    void setAfArea(int32_t position);
    // Exposure compensation: the steps in thirds of an EV into exposureSteps.
    void listExposure();
    void setExposure(int32_t position);

    RefObj* moduleRef = nullptr;
    RefObj* sourceRef = nullptr;
    char cameraName[kHeronCameraNameLength] = {};
    uint32_t heronCount = 0;
    unsigned char* liveViewFrame = nullptr;
    uint32_t liveViewFrameLength = 0;

    char isoNames[kHeronSettingNameCount][kHeronSettingNameLength] = {};
    int32_t isoCount = 0;
    int32_t isoCurrent = 0;
    char qualityNames[kHeronSettingNameCount][kHeronSettingNameLength] = {};
    int32_t qualityCount = 0;
    int32_t qualityCurrent = 0;
    int32_t imageSizeCurrent = 0;
    int32_t imageSizeCount = 0;
    int32_t captureOk = 0;
    int32_t whiteBalanceCount = 0;
    int32_t whiteBalanceCurrent = 0;
    int32_t afModeCount = 0;
    int32_t afModeCurrent = 0;
    int32_t afAreaCount = 3;
    int32_t afAreaCurrent = 0;
    int32_t exposureSteps[kHeronExposureStepCount] = {};
    int32_t exposureCount = 0;
    int32_t exposureCurrent = 0;
    // The camera's immediate answer to the last shot's shutter (HMD_ERR_BUSY while it cannot
    // shoot, a movie recording say).
    int32_t shutterResult = HMD_OK;

    // Longest time a capture waits for the camera to report each picture of its shot, and a
    // movie stop for the camera to report the movie.
    int itemWaitLimitMs = kPictureWaitLimitMs;
    int movieWaitLimitMs = kMovieWaitLimitMs;

  protected:
    // The camera's node, found again by its id (the module's events may have replaced it);
    // also refreshes sourceRef. Null when the camera is not open.
    RefObj* findSource();

    // The start's immediate answer goes to startAnswer when given.
    int capStartAndWait(RefObj* node, uint32_t capability, int32_t* startAnswer = nullptr);
    // Reads an array capability into a block from malloc (array.data); 1 on success.
    int capFetchArray(RefObj* node, uint32_t capability, CapArray& array);
    // Copies the movie of the data object to a numbered file: 1 when the file was written,
    // completely or up to a cancel.
    int downloadMovie(RefObj* movie, uint32_t capability);

  private:
    enum class Fetch { Failed, NoTransfer, Delivered };
    enum class MovieCopy { Failed, Cancelled, Complete };
    enum class ItemOrigin { Program, BodyNew, BodyTaken };

    bool openModule();
    void openCamera();
    void closeOtherSources();
    void releaseModuleNode();

    bool releaseShutter(uint32_t command, uint32_t target);
    void captureAndDownload();
    void downloadLoop();
    uint32_t waitForNewItem(const std::vector<uint32_t>& before, int limitMs, Say say);
    bool shotLeftOnCamera();
    // toFile: the picture goes to a numbered file, else into memory for the window.
    Fetch fetchPicture(bool toFile);
    Fetch transferImage(uint32_t itemId, bool toFile, naming::Shot* fileShot);
    bool isBodyShot(uint32_t itemId);
    bool fetchBodyShot(uint32_t itemId, std::string& name);
    // The camera's name of the item when the session's file names need it, else empty.
    std::string originalName(uint32_t itemId);
    RefObj* openItem(uint32_t itemId, Say say, const char* opened, const char* notOpened);
    RefObj* findItem(uint32_t itemId);
    RefObj* openDataObject(uint32_t itemId, uint32_t dataId, Say say, const char* opened,
                           const char* notOpened);

    void listNames(uint32_t capability, const NameTable& table, int32_t& count, int32_t& current);
    void setPosition(uint32_t capability, int32_t position);
    void switchLiveView(uint32_t on);
    bool readSwitch(uint32_t capability);
    int32_t setLensValue(uint32_t capability, uint32_t value);
    void countLiveViewFailure();
    void endLiveViewFailures();
    bool stopRecording();
    MovieCopy stopAndCopyMovie();
    MovieCopy copyMovie(RefObj* movie, uint32_t capability, const std::string& original);

    uint32_t sourceId = 0;
    // Live-view fetches that failed in a row since the last frame.
    uint32_t liveViewFailures = 0;
    std::vector<uint32_t> itemsBeforeMovie;
    // Items on the camera before the latest shutter, and the shot's items fetched so far.
    std::vector<uint32_t> itemsBeforeShot;
    std::vector<uint32_t> itemsTaken;
    // The shutter of triggerCapture was released: downloadCaptured has a shot to fetch.
    bool shutterReleased = false;

    naming::FileNamer ownFileNamer;
    naming::FileNamer* fileNamer = &ownFileNamer;
    // The shot of the latest shutter release, whose pictures are being fetched.
    std::optional<naming::Shot> shot;
    // The pictures of the camera's own shutter: each item's origin as read, those waiting to
    // be fetched, and the shot of the latest one.
    std::map<uint32_t, ItemOrigin> itemOrigins;
    std::deque<uint32_t> bodyShotIds;
    std::optional<naming::Shot> bodyShot;
    bool watchingBodyShots = false;
    uint32_t saveTarget = UINT32_MAX;
};
