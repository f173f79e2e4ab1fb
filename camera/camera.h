// Camera: the one facade over both vendor drivers. Counts the cameras found, records the
// active vendor and forwards the window's commands to it. UI thread only.
#pragma once

#include "heron/heron_camera.h"
#include "kestrel/kestrel_camera.h"

#include <cstdint>

constexpr int kFacadeNameLength = 80;

class Camera : public KestrelCamera, public HeronCamera {
  public:
    Camera();
    ~Camera() override;

    char* getQualityNames() override;
    char* getIsoNames() override;
    char* getCameraName() override;

    void takePicture();
    void takePictureToFile();
    void takePictureToCard();
    void liveViewOn();
    void liveViewOff();
    void getLiveViewImage();
    void startMovie();
    void stopMovie();
    void autoFocus();
    void listIso();
    void setIso(int32_t position);
    void listQuality();
    void setQuality(int32_t position);
    void setWhiteBalance(int32_t position);
    void listExposure();
    void setExposure(int32_t position);
    int32_t batteryLevel();
    // Both drivers write their files into the namer's session; it must outlive the camera.
    void useFileNamer(naming::FileNamer& namer);

    int32_t getIsoCount();
    int32_t getIsoIndex();
    int32_t getQualityCount();
    int32_t getQualityIndex();
    int32_t getExposureCount();
    // 1-based; 0 when the camera's compensation is not among its steps.
    int32_t getExposureIndex();
    // The step at a 0-based position in thirds of an EV, 0 outside the list.
    int32_t getExposureStep(int32_t position);
    int32_t getCaptureResult();
    // The camera refused the last shot because it could not shoot then (recording, say).
    bool getShutterBusy();
    int32_t getTransferDone();
    // The expected transfer failed: nothing arrived on the PC and the camera keeps the item.
    int32_t getTransferFailed();
    unsigned char* getLiveViewBuffer();
    int32_t getLiveViewSize();
    unsigned char* getImageBuffer();
    int32_t getImageBufferSize();
    void releaseKcsRef(KcsRef ref);

    char nameBuffer[kFacadeNameLength] = {};
    bool heronActive = false;
    bool kestrelActive = false;
    int32_t cameraCount = 0;
};
