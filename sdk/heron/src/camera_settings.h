// The shooting settings of a simulated Heron camera and what they mean for its pictures:
// factory lists of ISO, quality, image size and white balance, exposure compensation, AF modes
// and AF area.
#pragma once

#include "name_list.h"
#include "sim_media/scene_renderer.h"

#include <cstdint>
#include <vector>

namespace heron_module {

constexpr uint32_t kAfAreaFace = 0;
constexpr uint32_t kAfAreaWide = 1;
constexpr uint32_t kAfAreaNormal = 2;

struct CameraSettings {
    NameList iso;
    NameList quality;
    NameList imageSize;
    NameList whiteBalance;
    std::vector<uint32_t> afModes;
    uint32_t afModeCurrent = 0;
    // Exposure compensation in thirds of an EV and the position in force.
    std::vector<int32_t> exposureSteps;
    uint32_t exposureCurrent = 0;
    uint32_t afArea = kAfAreaNormal;

    static CameraSettings factory();
    // The list of a name-list capability, or null for any other capability.
    NameList* nameList(uint32_t capability);
    // The compensation in force in thirds of an EV; 0 when the position names no step.
    int32_t exposureThirds() const;
};

// The files one shot writes under a quality: a raw file first when the quality names RAW,
// then a JPEG unless the quality is raw only.
struct ShotFiles {
    bool raw;
    bool jpeg;
    int jpegQuality;
};
ShotFiles shotFilesFor(const std::string& qualityName);

struct PixelSize {
    int width;
    int height;
};
// The "W x H" that an image-size name carries, or the largest size when it carries none.
PixelSize pixelSizeFor(const std::string& imageSizeName);
// Arithmetic ISO speed of a name, 0 for Auto or a name without a number.
int isoSpeedFor(const std::string& isoName);
sim_media::WhiteBalanceTint tintFor(const std::string& whiteBalanceName);

} // namespace heron_module
