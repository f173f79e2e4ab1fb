#include "composition_grid.h"

#include "half_blend.h"
#include "reason_text.h"

#include <algorithm>

namespace aids {

namespace {

constexpr QRgb kLineRgb = 0xFFFFFFFF;
// The cross's arms reach this share of the frame's shorter side from the centre.
constexpr int kCrossArmDivisor = 16;
// Thirds need three pixels a side.
constexpr int kLeastSide = 3;

void horizontalLine(const FramePixels& frame, int y, int left, int right) {
    QRgb* pixels = frame.row(y);
    for (int x = std::max(left, 0); x <= std::min(right, frame.width - 1); ++x)
        pixels[x] = halfway(pixels[x], kLineRgb);
}

void verticalLine(const FramePixels& frame, int x, int top, int bottom) {
    for (int y = std::max(top, 0); y <= std::min(bottom, frame.height - 1); ++y) {
        QRgb& pixel = frame.row(y)[x];
        pixel = halfway(pixel, kLineRgb);
    }
}

// Where the lines cross, the pixel is drawn on once.
void drawThirds(const FramePixels& frame) {
    const int rows[] = {frame.height / 3, frame.height * 2 / 3};
    const int columns[] = {frame.width / 3, frame.width * 2 / 3};
    for (int y : rows)
        horizontalLine(frame, y, 0, frame.width - 1);
    for (int x : columns) {
        verticalLine(frame, x, 0, rows[0] - 1);
        verticalLine(frame, x, rows[0] + 1, rows[1] - 1);
        verticalLine(frame, x, rows[1] + 1, frame.height - 1);
    }
}

// The vertical arm leaves out the centre pixel, which the horizontal one has drawn.
void drawCentreCross(const FramePixels& frame) {
    const int x = frame.width / 2;
    const int y = frame.height / 2;
    const int arm = std::min(frame.width, frame.height) / kCrossArmDivisor;
    horizontalLine(frame, y, x - arm, x + arm);
    verticalLine(frame, x, y - arm, y - 1);
    verticalLine(frame, x, y + 1, y + arm);
}

} // namespace

GridMode nextGridMode(GridMode mode) {
    switch (mode) {
    case GridMode::Off:
        return GridMode::Thirds;
    case GridMode::Thirds:
        return GridMode::CentreCross;
    case GridMode::CentreCross:
        break;
    }
    return GridMode::Off;
}

SkipReason drawGrid(const FramePixels& frame, GridMode mode) {
    if (mode == GridMode::Off)
        return std::nullopt;
    if (SkipReason why = whyUnusable(frame))
        return "grid: " + *why;
    if (frame.width < kLeastSide || frame.height < kLeastSide)
        return "grid: frame " + sizeText(frame.size()) + " is too small";
    if (mode == GridMode::Thirds)
        drawThirds(frame);
    else
        drawCentreCross(frame);
    return std::nullopt;
}

} // namespace aids
