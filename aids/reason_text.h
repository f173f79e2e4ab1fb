// Sizes, points and rectangles as the aids' skip reasons write them: "1024x576",
// "(12, 34)", "205x115 at (12, 34)".
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <cmath>
#include <string>

namespace aids {

inline std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

inline std::string sizeText(QSize size) {
    return sizeText(size.width(), size.height());
}

inline std::string pointText(QPointF point) {
    const auto whole = [](double value) { return std::to_string(std::lround(value)); };
    return "(" + whole(point.x()) + ", " + whole(point.y()) + ")";
}

inline std::string rectText(QRect rect) {
    return sizeText(rect.size()) + " at " + pointText(rect.topLeft());
}

} // namespace aids
