// Taking a picture: the files of one shot as the image quality in force asks for. The save
// target (0x0B) decides where they go: on the card (1), announced to the program after the
// capture delay and kept in the camera's buffer until their download is complete (2), or
// both (3). A shot for the PC needs the PC's capacity, else the camera refuses it.
#pragma once

#include "device.h"

namespace kestrel_sdk {

// Real camera timing at time factor 1: shutter to first file, and between files of a shot.
constexpr double kCaptureMilliseconds = 300;
constexpr double kNextFileMilliseconds = 100;
// Save target: the card and the PC.
constexpr int32_t kSaveToBoth = 3;

KcsError takePicture(Device& device);
// The shutter button on the camera pressed: a shot like the program's, its files announced by
// transfer requests and marked KCS_ITEM_OPTION_BODY_SHUTTER. No shot while a movie records.
KcsError pressBodyShutter(Device& device);

} // namespace kestrel_sdk
