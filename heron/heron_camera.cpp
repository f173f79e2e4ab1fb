/*
 * Virtual getters that return the first row of the ISO and quality name tables, and the camera's
 * name.
 */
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
