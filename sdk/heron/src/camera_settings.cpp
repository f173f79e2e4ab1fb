/*
 * Builds a camera's factory settings and turns setting names into shot parameters: the files and
 * JPEG quality a quality name makes, a pixel size, an ISO speed and a white-balance tint. Quality
 * and white-balance names match case-insensitively by substring, so names set through the
 * simulator control need not be the factory ones.
 */
#include "camera_settings.h"

#include "heron_module.h"
#include "sim_media/exposure.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace heron_module {
namespace {

// Used when no image-size name parses; parsed sides are clamped to 16..8192.
constexpr PixelSize kLargest{2400, 1600};
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 8192;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

CameraSettings CameraSettings::factory() {
    CameraSettings settings;
    settings.iso = NameList({"AUTO", "100",  "125",  "160",  "200",  "250",   "320",   "400",
                             "500",  "640",  "800",  "1000", "1250", "1600",  "2000",  "2500",
                             "3200", "4000", "5000", "6400", "8000", "10000", "12800", "25600"},
                            7);
    settings.quality = NameList({"JPEG Basic", "JPEG Normal", "JPEG Fine", "RAW", "RAW+JPEG Basic",
                                 "RAW+JPEG Normal", "RAW+JPEG Fine"},
                                2);
    settings.imageSize = NameList({"L 2400x1600", "M 1800x1200", "S 1200x800"}, 0);
    settings.whiteBalance = NameList({"Auto", "Daylight", "Shade", "Cloudy", "Tungsten",
                                      "Fluorescent", "Flash", "White Paper", "Color Temp"},
                                     0);
    settings.afModes = {0, 2, 4};
    for (int32_t thirds = sim_media::kExposureThirdsLowest;
         thirds <= sim_media::kExposureThirdsHighest; ++thirds)
        settings.exposureSteps.push_back(thirds);
    // The steps run lowest, lowest+1, and so on, so index -lowest holds 0. With a lowest of -9,
    // index 9 holds 0 and the factory compensation is none.
    settings.exposureCurrent = -sim_media::kExposureThirdsLowest;
    return settings;
}

int32_t CameraSettings::exposureThirds() const {
    // A position past the end of the list reads as no compensation.
    return exposureCurrent < exposureSteps.size() ? exposureSteps[exposureCurrent] : 0;
}

NameList* CameraSettings::nameList(uint32_t capability) {
    switch (capability) {
    case kCapability_Iso:
        return &iso;
    case kCapability_Quality:
        return &quality;
    case kCapability_ImageSize:
        return &imageSize;
    case kCapability_WhiteBalance:
        return &whiteBalance;
    default:
        return nullptr;
    }
}

ShotFiles shotFilesFor(const std::string& qualityName) {
    std::string name = lowerCase(qualityName);
    bool raw = contains(name, "raw");
    bool twoFiles = contains(name, "+");
    int quality = contains(name, "basic") ? 70 : contains(name, "normal") ? 85 : 95;
    // Traced: "RAW+JPEG Fine" sets both flags at 95, "RAW" sets only the first, and "JPEG Basic"
    // sets only the second at 70. A name containing neither "raw" nor "+" counts as JPEG only.
    return ShotFiles{raw || twoFiles, !raw || twoFiles, quality};
}

PixelSize pixelSizeFor(const std::string& imageSizeName) {
    for (size_t start = 0; start < imageSizeName.size(); ++start) {
        if (!std::isdigit(static_cast<unsigned char>(imageSizeName[start])))
            continue;
        int width = 0;
        int height = 0;
        // The spaces in the sscanf format match zero or more blanks, so "1800x1200" parses from
        // the first digit of "M 1800x1200". If a digit starts no pair, the scan moves on.
        if (std::sscanf(imageSizeName.c_str() + start, "%d x %d", &width, &height) == 2) {
            return PixelSize{std::clamp(width, kSmallestSide, kLargestSide),
                             std::clamp(height, kSmallestSide, kLargestSide)};
        }
    }
    return kLargest;
}

int isoSpeedFor(const std::string& isoName) {
    // atoi reads only the leading number, so "AUTO" gives 0.
    return std::atoi(isoName.c_str());
}

sim_media::WhiteBalanceTint tintFor(const std::string& whiteBalanceName) {
    static const std::pair<const char*, sim_media::WhiteBalanceTint> kTints[] = {
        {"day", sim_media::kTintDaylight},      {"sun", sim_media::kTintDaylight},
        {"shade", sim_media::kTintShade},       {"cloud", sim_media::kTintCloudy},
        {"tung", sim_media::kTintTungsten},     {"incand", sim_media::kTintTungsten},
        {"fluor", sim_media::kTintFluorescent}, {"flash", sim_media::kTintFlash},
        {"paper", sim_media::kTintWhitePaper},  {"temp", sim_media::kTintColourTemperature},
    };
    std::string name = lowerCase(whiteBalanceName);
    // The first listed fragment that matches wins; a name such as "Auto" matches none and gets no
    // tint.
    for (const auto& [part, tint] : kTints) {
        if (contains(name, part))
            return tint;
    }
    return sim_media::kTintNone;
}

} // namespace heron_module
