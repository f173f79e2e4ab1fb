/*
 * Produces finished pictures. renderStill builds a DepthScene over the whole frame, takes the
 * subject's place from the shot number, then applies exposure and noise and overlays the settings
 * and caption. renderLiveFrame renders an existing DepthScene at a phase from the frame index and
 * adds a counter label. Text is drawn last, so it is neither exposed nor noised.
 */
#include "sim_media/scene_renderer.h"

#include "sim_media/depth_scene.h"
#include "sim_media/exposure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace sim_media {
namespace {

// Still pictures: the subject is at one of this many places of its loop, by shot number.
constexpr int kStillPlaces = 12;

uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Sensor noise that grows with the ISO speed.
void addNoise(RgbImage& image, int isoSpeed, uint64_t seed) {
    // ISO 100 gives 2 × log2(2) = 2, and ISO 800 gives 2 × log2(9) ≈ 6.3, truncated to 6. Speeds
    // of zero or less give 3, and each offset lies in [−amplitude, amplitude].
    int amplitude = isoSpeed <= 0 ? 3 : static_cast<int>(2 * std::log2(isoSpeed / 100.0 + 1));
    if (amplitude <= 0)
        return;
    // The state is seeded from the shot number, so a given shot always gets the same noise.
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* pixel = image.row(y);
        // Each byte gets its own offset, so the noise differs between channels.
        for (int x = 0; x < image.width() * 3; ++x) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            int offset = static_cast<int>(state % (2 * amplitude + 1)) - amplitude;
            pixel[x] = clampByte(pixel[x] + offset);
        }
    }
}

void drawTextBlock(RgbImage& image, const std::vector<std::string>& lines, int scale) {
    // Lines are 10 font pixels apart. The backdrop starts at margin, and text is inset a further
    // margin inside it.
    int lineHeight = scale * 10;
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, RgbImage::textWidth(line, scale));
    int margin = scale * 3;
    image.fillRect(margin, margin, widest + 2 * margin,
                   static_cast<int>(lines.size()) * lineHeight + margin, {15, 15, 20});
    for (size_t index = 0; index < lines.size(); ++index)
        image.drawText(2 * margin, 2 * margin + static_cast<int>(index) * lineHeight, scale,
                       lines[index], {255, 255, 255});
}

} // namespace

RgbImage renderStill(int width, int height, const StillScene& scene, const SceneStyle& style) {
    DepthScene depth(width, height, style, scene.whiteBalance, FrameRegion{});
    // Shot 13 gives phase 1/12, the same place as shot 1.
    double phase = (scene.shotNumber % kStillPlaces) / double(kStillPlaces);
    RgbImage image = depth.frame(scene.lensPosition, phase);
    applyExposure(image, scene.exposureThirds);
    addNoise(image, scene.isoSpeed, static_cast<uint64_t>(scene.shotNumber));
    int scale = std::max(image.height() / 90, 1);
    std::vector<std::string> settings = {"SHOT " + std::to_string(scene.shotNumber),
                                         "ISO " + scene.isoText, "WB " + scene.whiteBalanceText};
    // An EV line appears only for a nonzero exposure.
    if (scene.exposureThirds != 0)
        settings.push_back("EV " + exposureText(scene.exposureThirds));
    drawTextBlock(image, settings, scale);
    // The caption uses half the settings scale, with a minimum of 1, near the bottom-left corner.
    int captionScale = std::max(scale / 2, 1);
    image.drawText(captionScale * 6, image.height() - captionScale * 12, captionScale,
                   scene.caption, {255, 255, 255});
    return image;
}

RgbImage renderLiveFrame(DepthScene& scene, int lensPosition, int frameIndex, int loopLength) {
    // The loop length is raised to at least 1 so the phase never divides by zero.
    RgbImage image = scene.frame(lensPosition, frameIndex / double(std::max(loopLength, 1)));
    int scale = std::max(image.height() / 120, 1);
    char counter[32];
    // %.16s keeps the label to at most 16 characters, so the text fits in counter with the frame
    // number wrapped to 0–99.
    std::snprintf(counter, sizeof counter, "%.16s %02d", scene.style().liveLabel, frameIndex % 100);
    drawTextBlock(image, {counter}, scale);
    return image;
}

} // namespace sim_media
