// The histogram panel's columns as its rows are painted: for each column the top of the luma
// area and, for red, green and blue, the line from the previous column's height to this one's,
// in levels (1 at the panel's bottom row); and one row of the panel painted from them over the
// picture: the picture darkened to half, the luma area light, the lines in their colours, each
// half transparent.
#pragma once

#include <QRgb>
#include <array>

namespace aids {

struct PanelColumns {
    static constexpr int kMost = 512;
    using Levels = std::array<int, kMost>;

    int count = 0;
    Levels lumaTop{};
    std::array<Levels, 3> lineLow{};
    std::array<Levels, 3> lineHigh{};
};

void paintPanelRow(QRgb* pixels, const PanelColumns& columns, int level);

} // namespace aids
