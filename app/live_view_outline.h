// The camera's AF frame over a live-view picture: where it lies in the picture's pixels
// and how it is drawn (a 1-pixel outline, lime when the camera reports focus).
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <cstdint>
#include <optional>

constexpr QRgb kAfInFocusColour = 0xFF00FF00;
constexpr QRgb kAfNoFocusColour = 0xFFD3D3D3;
constexpr double kAfOutlineOpacity = 0.8;

// Edges of a Kestrel AF frame in the camera's live-view coordinate system.
struct KestrelAfFrame {
    int32_t coordWidth;
    int32_t coordHeight;
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

// The Kestrel frame in pixels of a picture of size bitmap shown in a control of size
// control; nothing when a size is zero.
std::optional<QRectF> kestrelAfOutline(QSizeF control, QSize bitmap, const KestrelAfFrame& frame);

// The Heron AF area (width x height in control units), centred on the control's centre
// (centreX, centreY), in pixels of the picture; nothing when the control has no size or the
// camera reported no area (0 wide or high).
std::optional<QRectF> heronAfOutline(QSizeF control, QSize bitmap, int centreX, int centreY,
                                     int32_t areaWidth, int32_t areaHeight);

// Strokes the outline on the picture as QPainter strokes it with a 1-pixel aliased pen at
// kAfOutlineOpacity; the picture stays visible inside it.
void drawAfOutline(QImage& picture, const QRectF& outline, bool inFocus);
