#include "sim_media/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace sim_media {
namespace {

constexpr double kHorizon = 0.62;

struct Tint {
    int red;
    int green;
    int blue; // percent
};

Tint tintFor(int whiteBalance) {
    switch (whiteBalance) {
    case kTintDaylight:
        return {104, 100, 94};
    case kTintCloudy:
        return {110, 100, 88};
    case kTintTungsten:
        return {78, 95, 128};
    case kTintFluorescent:
        return {94, 110, 100};
    case kTintFlash:
        return {103, 100, 96};
    case kTintWhitePaper:
        return {97, 100, 104};
    case kTintShade:
        return {116, 100, 84};
    case kTintColourTemperature:
        return {100, 96, 106};
    default:
        return {100, 100, 100};
    }
}

uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

Rgb tinted(Rgb colour, Tint tint) {
    return {clampByte(colour.r * tint.red / 100), clampByte(colour.g * tint.green / 100),
            clampByte(colour.b * tint.blue / 100)};
}

Rgb mix(Rgb from, Rgb to, double amount) {
    auto blend = [amount](uint8_t a, uint8_t b) {
        return clampByte(static_cast<int>(a + (b - a) * amount));
    };
    return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b)};
}

// Sky, sun, ground and a row of trees; the subject is drawn on top by the callers.
void drawLandscape(RgbImage& image, const SceneStyle& style, Tint tint) {
    int horizon = static_cast<int>(image.height() * kHorizon);
    for (int y = 0; y < image.height(); ++y) {
        Rgb colour = y < horizon
                         ? mix(style.skyTop, style.skyHorizon, y / double(std::max(horizon, 1)))
                         : mix(style.groundHorizon, style.groundBottom,
                               (y - horizon) / double(std::max(image.height() - horizon, 1)));
        image.fillRect(0, y, image.width(), 1, tinted(colour, tint));
    }
    image.fillCircle(image.width() * 4 / 5, image.height() / 6, image.height() / 12,
                     tinted(style.sun, tint));
    int trunkWidth = std::max(image.width() / 80, 2);
    for (int tree = 1; tree <= style.trees; ++tree) {
        int x = image.width() * tree / (style.trees + 1);
        int top = horizon - image.height() / 10;
        image.fillRect(x - trunkWidth / 2, top, trunkWidth, horizon - top + image.height() / 40,
                       tinted({90, 60, 30}, tint));
        image.fillCircle(x, top, image.height() / 22, tinted({30, 100, 40}, tint));
    }
}

void drawSubject(RgbImage& image, double phase, Rgb ring, Tint tint) {
    SubjectPlacement subject = subjectAt(phase);
    int centreX = static_cast<int>(subject.x * image.width());
    int centreY = static_cast<int>(subject.y * image.height());
    int radius = std::max(static_cast<int>(subject.radius * image.height()), 2);
    image.fillCircle(centreX, centreY, radius, tinted(ring, tint));
    image.fillCircle(centreX, centreY, radius * 2 / 3, tinted({250, 250, 245}, tint));
    image.fillCircle(centreX, centreY, radius / 3, tinted({20, 20, 20}, tint));
}

// Sensor noise that grows with the ISO speed.
void addNoise(RgbImage& image, int isoSpeed, uint64_t seed) {
    int amplitude = isoSpeed <= 0 ? 3 : static_cast<int>(2 * std::log2(isoSpeed / 100.0 + 1));
    if (amplitude <= 0)
        return;
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* pixel = image.row(y);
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

SubjectPlacement subjectAt(double phase) {
    double angle = 2 * std::numbers::pi * phase;
    return {0.5 + 0.28 * std::cos(angle), 0.55 + 0.18 * std::sin(2 * angle), 0.09};
}

RgbImage renderStill(int width, int height, const StillScene& scene, const SceneStyle& style) {
    RgbImage image(width, height);
    Tint tint = tintFor(scene.whiteBalance);
    drawLandscape(image, style, tint);
    drawSubject(image, (scene.shotNumber % 12) / 12.0, style.subjectRing, tint);
    addNoise(image, scene.isoSpeed, static_cast<uint64_t>(scene.shotNumber));
    int scale = std::max(image.height() / 90, 1);
    drawTextBlock(image,
                  {"SHOT " + std::to_string(scene.shotNumber), "ISO " + scene.isoText,
                   "WB " + scene.whiteBalanceText},
                  scale);
    int captionScale = std::max(scale / 2, 1);
    image.drawText(captionScale * 6, image.height() - captionScale * 12, captionScale,
                   scene.caption, {255, 255, 255});
    return image;
}

RgbImage renderLiveFrame(int width, int height, int frameIndex, int loopLength,
                         const SceneStyle& style) {
    RgbImage image(width, height);
    Tint neutral = tintFor(kTintNone);
    drawLandscape(image, style, neutral);
    drawSubject(image, frameIndex / double(std::max(loopLength, 1)), style.subjectRing, neutral);
    int scale = std::max(image.height() / 120, 1);
    char counter[32];
    std::snprintf(counter, sizeof counter, "%.16s %02d", style.liveLabel, frameIndex % 100);
    drawTextBlock(image, {counter}, scale);
    return image;
}

} // namespace sim_media
