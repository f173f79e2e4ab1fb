/*
 * Turns a histogram into column heights for a corner panel and paints the panel row by row. Bins
 * are merged or repeated to fit the panel's width. All four channels share one scale so that they
 * can be compared. Each colour line spans from the previous column's height to its own.
 */
#include "histogram_panel.h"

#include "panel_columns.h"
#include "reason_text.h"

#include <algorithm>
#include <array>

namespace aids {

namespace {

constexpr int kLeastWidth = 64;
constexpr int kMostWidth = PanelColumns::kMost;

using Heights = std::array<int, kMostWidth>;
using Counts = std::array<uint64_t, kMostWidth>;

// Each column's count: the bins it covers summed (a panel narrower than the bins) or the one
// bin it lies in.
Counts columnCounts(const Histogram::Bins& bins, int columns) {
    Counts counts{};
    for (int column = 0; column < columns; ++column) {
        // Example: with 128 columns, column 5 covers bins 10 and 11. With 512 columns each bin
        // gets two columns, so column 2 and column 3 both show bin 1.
        const int first = column * Histogram::kBins / columns;
        const int last = std::max(first, (column + 1) * Histogram::kBins / columns - 1);
        for (int bin = first; bin <= last; ++bin)
            counts[column] += bins[bin];
    }
    return counts;
}

// The tallest column of all channels sets the scale; the outer columns (where clipped pixels
// pile up) only when every inner one is empty, and they are cut at the panel's top.
uint64_t tallestCount(const std::array<Counts, 4>& channels, int columns) {
    uint64_t inner = 0;
    uint64_t outer = 0;
    for (const Counts& counts : channels) {
        inner =
            std::max(inner, *std::max_element(counts.begin() + 1, counts.begin() + columns - 1));
        outer = std::max({outer, counts[0], counts[columns - 1]});
    }
    return inner > 0 ? inner : outer;
}

Heights scaledHeights(const Counts& counts, int columns, uint64_t tallest, int panelHeight) {
    Heights heights{};
    if (tallest == 0)
        return heights;
    for (int column = 0; column < columns; ++column) {
        // Rounded up so that any non-empty column gets at least one pixel: a count of 5 against a
        // tallest of 1000 in 100 rows gives 1. The clamp caps outer columns that are taller than
        // the scale.
        const uint64_t scaled = (counts[column] * panelHeight + tallest - 1) / tallest;
        heights[column] = static_cast<int>(std::min<uint64_t>(scaled, panelHeight));
    }
    return heights;
}

PanelColumns columnsOf(const std::array<Heights, 4>& heights, int count) {
    PanelColumns columns;
    columns.count = count;
    for (int column = 0; column < count; ++column) {
        columns.lumaTop[column] = heights[0][column];
        for (int channel = 0; channel < 3; ++channel) {
            const Heights& line = heights[channel + 1];
            const int previous = line[std::max(column - 1, 0)];
            // The line spans from the previous column's height to its own, so that steps are
            // joined. The floor of 1 keeps at least one pixel for an empty channel. Column 0
            // compares with itself.
            columns.lineLow[channel][column] = std::max(std::min(previous, line[column]), 1);
            columns.lineHigh[channel][column] = std::max(previous, line[column]);
        }
    }
    return columns;
}

// Each channel's column heights in the panel: luma, red, green, blue.
std::array<Heights, 4> heightsOf(const Histogram& histogram, QRect panel) {
    const int columns = panel.width();
    const std::array<Counts, 4> counts = {
        columnCounts(histogram.luma, columns), columnCounts(histogram.red, columns),
        columnCounts(histogram.green, columns), columnCounts(histogram.blue, columns)};
    const uint64_t tallest = tallestCount(counts, columns);
    std::array<Heights, 4> heights;
    for (int channel = 0; channel < 4; ++channel)
        heights[channel] = scaledHeights(counts[channel], columns, tallest, panel.height());
    return heights;
}

} // namespace

QRect histogramPanelRect(QSize frame, Qt::Corner corner) {
    const int width = std::min(frame.width() / 4, kMostWidth);
    const int height = width / 2;
    const int margin = width / 32;
    // Example: a 640 by 480 frame gives a 160 by 80 panel with a 5-pixel margin, placed at (475,
    // 395) in the bottom right corner. A frame under 256 pixels wide gives a panel under 64 wide,
    // so no panel.
    if (width < kLeastWidth || height + 2 * margin > frame.height())
        return {};
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    const int left = right ? frame.width() - margin - width : margin;
    const int top = bottom ? frame.height() - margin - height : margin;
    return {left, top, width, height};
}

SkipReason drawHistogramPanel(const FramePixels& frame, const Histogram& histogram,
                              Qt::Corner corner) {
    if (SkipReason why = whyUnusable(frame))
        return "histogram: " + *why;
    const QRect panel = histogramPanelRect(frame.size(), corner);
    if (panel.isEmpty())
        return "histogram: frame " + sizeText(frame.size()) + " is too small for the panel";
    const PanelColumns columns = columnsOf(heightsOf(histogram, panel), panel.width());
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        paintPanelRow(frame.row(y) + panel.left(), columns, panel.bottom() - y + 1);
    return std::nullopt;
}

} // namespace aids
