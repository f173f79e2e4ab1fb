#include "live_view_outline.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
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

void drawAfOutline(QImage& picture, const QRectF& outline, bool inFocus) {
    QPainter painter(&picture);
    painter.setOpacity(kAfOutlineOpacity);
    painter.setPen(QPen(QColor::fromRgba(inFocus ? kAfInFocusColour : kAfNoFocusColour), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
}
