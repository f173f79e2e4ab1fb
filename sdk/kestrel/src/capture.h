// Taking a picture: the files of one shot as the image quality in force asks for, stored on
// the card and announced to the program after the capture delay.
#pragma once

#include "device.h"

namespace kestrel_sdk {

// Real camera timing at time factor 1: shutter to first file, and between files of a shot.
constexpr double kCaptureMilliseconds = 300;
constexpr double kNextFileMilliseconds = 100;

KcsError takePicture(Device& device);

} // namespace kestrel_sdk
