#include "live_view_outline.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A product cut toward zero to a whole number, kept within 32 bits.
int cutToInt(double value) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lowest, highest));
}

// Control units to bitmap pixels: each product in double precision, kept as float.
std::optional<QRectF> toBitmap(QSizeF control, QSize bitmap, int left, int top, int right,
                               int bottom) {
    if (control.width() <= 0 || control.height() <= 0)
        return std::nullopt;
    const float fx = static_cast<float>(bitmap.width()) / static_cast<float>(control.width());
    const float fy = static_cast<float>(bitmap.height()) / static_cast<float>(control.height());
    const auto px = [](int v, float f) { return static_cast<float>(double{f} * v); };
    return QRectF(QPointF(px(left, fx), px(top, fy)), QPointF(px(right, fx), px(bottom, fy)));
}

void stroke(QPainter& painter, const QRectF& outline, QRgb colour) {
    painter.setPen(QPen(QColor::fromRgba(colour), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
}

// Each channel times alpha / 255, rounded as QPainter's raster engine rounds.
QRgb byteMul(QRgb pixel, uint alpha) {
    uint redBlue = (pixel & 0xFF00FF) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint alphaGreen = ((pixel >> 8) & 0xFF00FF) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return alphaGreen | redBlue;
}

// What the pen's stroke at the outline's opacity makes of a pixel: each channel becomes
// lead + channel * kept / 255.
struct Ink {
    QRgb lead;
    uint kept;

    QRgb over(QRgb pixel) const { return 0xFF000000 | (lead + byteMul(pixel, kept)); }
};

QRgb strokedOver(QRgb colour, Qt::GlobalColor background) {
    QImage dot(3, 3, QImage::Format_RGB32);
    dot.fill(background);
    {
        QPainter painter(&dot);
        painter.setOpacity(kAfOutlineOpacity);
        stroke(painter, QRectF(0, 0, 2, 2), colour);
    }
    return dot.pixel(0, 0);
}

// Read back from QPainter's stroke over a black pixel and over a white one.
Ink inkOf(QRgb colour) {
    const QRgb overBlack = strokedOver(colour, Qt::black);
    const QRgb overWhite = strokedOver(colour, Qt::white);
    return Ink{overBlack & 0xFFFFFF, static_cast<uint>(qRed(overWhite) - qRed(overBlack))};
}

// Whether QPainter's stroke of the outline (normalised) covers just the border of the pixels
// its edges fall in, each pixel once: so when the outline lies within the picture and is at
// least two pixels wide and high. Thinner outlines can fold onto themselves, and the
// stroker clips those reaching beyond the picture by rules of its own. False for NaN edges.
bool strokedAsBorder(const QRectF& edges, QSize picture) {
    return edges.left() >= 0 && edges.top() >= 0 && edges.right() <= picture.width() &&
           edges.bottom() <= picture.height() && edges.width() >= 2 && edges.height() >= 2;
}

// The outline's border blended straight into an opaque picture.
void blendBorder(QImage& picture, const QRectF& edges, const Ink& ink) {
    const int left = static_cast<int>(std::floor(edges.left()));
    const int right = static_cast<int>(std::floor(edges.right()));
    const int top = static_cast<int>(std::floor(edges.top()));
    const int bottom = static_cast<int>(std::floor(edges.bottom()));
    const int lastColumn = std::min(right, picture.width() - 1);
    const int lastRow = std::min(bottom, picture.height() - 1);
    for (int y = top; y <= lastRow; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (y == top || y == bottom) {
            for (int x = left; x <= lastColumn; ++x)
                row[x] = ink.over(row[x]);
            continue;
        }
        row[left] = ink.over(row[left]);
        if (right <= lastColumn)
            row[right] = ink.over(row[right]);
    }
}

} // namespace

std::optional<QRectF> kestrelAfOutline(QSizeF control, QSize bitmap, const KestrelAfFrame& frame) {
    if (frame.coordWidth == 0 || frame.coordHeight == 0)
        return std::nullopt;
    const float sx = static_cast<float>(control.width()) / static_cast<float>(frame.coordWidth);
    const float sy = static_cast<float>(control.height()) / static_cast<float>(frame.coordHeight);
    return toBitmap(control, bitmap, cutToInt(double{sx} * frame.left),
                    cutToInt(double{sy} * frame.top), cutToInt(double{sx} * frame.right),
                    cutToInt(double{sy} * frame.bottom));
}

std::optional<QRectF> heronAfOutline(QSizeF control, QSize bitmap, int centreX, int centreY,
                                     int32_t areaWidth, int32_t areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0)
        return std::nullopt;
    const int64_t halfWidth = areaWidth / 2;
    const int64_t halfHeight = areaHeight / 2;
    const auto edge = [](int64_t v) { return cutToInt(static_cast<double>(v)); };
    return toBitmap(control, bitmap, edge(centreX - halfWidth), edge(centreY - halfHeight),
                    edge(centreX + halfWidth), edge(centreY + halfHeight));
}

// A painter per frame would cost far more than the outline's few hundred pixels: QPainter
// hands the rows of an outline more than about 45 pixels high to its thread pool. So the
// outlines whose pixels are known are blended here, and QPainter strokes the rest.
void drawAfOutline(QImage& picture, const QRectF& outline, bool inFocus) {
    const QRectF edges = outline.normalized();
    if (picture.format() == QImage::Format_RGB32 && strokedAsBorder(edges, picture.size())) {
        static const Ink inFocusInk = inkOf(kAfInFocusColour);
        static const Ink noFocusInk = inkOf(kAfNoFocusColour);
        blendBorder(picture, edges, inFocus ? inFocusInk : noFocusInk);
        return;
    }
    QPainter painter(&picture);
    painter.setOpacity(kAfOutlineOpacity);
    stroke(painter, outline, inFocus ? kAfInFocusColour : kAfNoFocusColour);
}
