#include "heron_camera.h"

char* HeronCamera::getIsoNames() {
    return isoNames[0];
}
char* HeronCamera::getQualityNames() {
    return qualityNames[0];
}
char* HeronCamera::getCameraName() {
    return cameraName;
}

void HeronCamera::liveViewOn() {}
void HeronCamera::liveViewOff() {}
void HeronCamera::getLiveViewImage() {}
void HeronCamera::startMovie() {}
void HeronCamera::stopMovie() {}
void HeronCamera::autoFocus() {}
int32_t HeronCamera::batteryLevel() {
    return 0;
}

void HeronCamera::listIso() {}
void HeronCamera::setIso(int32_t) {}
void HeronCamera::listQuality() {}
void HeronCamera::setQuality(int32_t) {}
void HeronCamera::listImageSize() {}
void HeronCamera::setImageSize(int32_t) {}
void HeronCamera::listWhiteBalance() {}
void HeronCamera::setWhiteBalance(int32_t) {}
void HeronCamera::listAfMode() {}
void HeronCamera::setAfMode(int32_t) {}
void HeronCamera::listAfArea() {}
void HeronCamera::setAfArea(int32_t) {}
