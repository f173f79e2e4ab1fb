/*
 * Runs the enabled aids over one frame as a pass. start resets the results and fixes the pass
 * settings. rowsReady reads and paints rows as they become available. finish does the remaining
 * rows, totals the histogram and draws the grid and histogram panel over the finished frame. apply
 * is start then finish, for a frame that is already complete. Counts and luma are taken from a row
 * before it is painted, and the grid and panel come last, so neither is counted or peaked.
 */
#include "live_view_aids.h"

#include "histogram_panel.h"
#include "onion_blend.h"

#include <algorithm>
#include <cstring>

namespace aids {

namespace {

constexpr int kLumaRows = 3;

} // namespace

bool LiveViewAids::anyOn() const {
    return settings_.histogram || settings_.peaking.on || settings_.clipping ||
           settings_.grid != GridMode::Off || settings_.onionSkin;
}

std::vector<std::string> LiveViewAids::apply(const FramePixels& frame) {
    std::vector<std::string> skipped = start(frame);
    const std::vector<std::string> late = finish();
    skipped.insert(skipped.end(), late.begin(), late.end());
    return skipped;
}

std::vector<std::string> LiveViewAids::start(const FramePixels& frame) {
    std::vector<std::string> skipped;
    histogram_.clear();
    peakingCount_ = 0;
    pass_ = Pass{};
    // With every aid off the pass stays off, so rowsReady and finish do nothing, and the histogram
    // and edge count stay empty.
    if (!anyOn())
        return skipped;
    if (SkipReason why = whyUnusable(frame)) {
        skipped.push_back("live-view aids: " + *why);
        return skipped;
    }
    if (settings_.onionSkin) {
        // A failed onion skin is reported, but the other aids still run.
        if (SkipReason why = onionSkin_.prepareFor(frame.size()))
            skipped.push_back(*why);
        else
            pass_.blendOnion = true;
    }
    keepBuffersFor(frame.width);
    counter_.clear();
    pass_.frame = frame;
    pass_.on = true;
    pass_.reads = settings_.histogram || settings_.peaking.on;
    pass_.marks = settings_.clipping || settings_.peaking.on;
    pass_.countStep = histogramSampleStep(frame.width, frame.height);
    pass_.onionShare = static_cast<uint16_t>(onionSkin_.share());
    pass_.paint.clipping = settings_.clipping;
    pass_.paint.edgeRgb = peakingRgb(settings_.peaking.colour);
    return skipped;
}

// Row y is painted once row y + 1 is read, so that row y's edges compare it with the pixels
// as they came.
void LiveViewAids::rowsReady(int rows) {
    if (!pass_.on)
        return;
    const int ready = std::min(rows, pass_.frame.height);
    // Trace with 3 rows: read 0; read 1, paint 0; read 2, paint 1; finish paints 2. The luma ring
    // holds three rows, so row y is painted before reading row y + 2 overwrites row y - 1's luma.
    for (; pass_.nextRead < ready; ++pass_.nextRead) {
        if (pass_.reads)
            readRow(pass_.nextRead);
        for (; pass_.nextPaint < pass_.nextRead; ++pass_.nextPaint)
            paintRowAt(pass_.nextPaint);
    }
}

std::vector<std::string> LiveViewAids::finish() {
    std::vector<std::string> skipped;
    if (!pass_.on)
        return skipped;
    rowsReady(pass_.frame.height);
    for (; pass_.nextPaint < pass_.frame.height; ++pass_.nextPaint)
        paintRowAt(pass_.nextPaint);
    pass_.on = false;
    if (settings_.histogram)
        counter_.sumInto(histogram_);
    // Drawn after all rows were read, so grid lines are neither counted nor peaked; the panel is
    // drawn last, over the grid.
    if (SkipReason why = drawGrid(pass_.frame, settings_.grid))
        skipped.push_back(*why);
    if (settings_.histogram)
        if (SkipReason why = drawHistogramPanel(pass_.frame, histogram_, settings_.histogramCorner))
            skipped.push_back(*why);
    return skipped;
}

void LiveViewAids::keepBuffersFor(int width) {
    if (width <= bufferWidth_)
        return;
    bufferWidth_ = width;
    // Three luma rows of bufferWidth_ each, used as a ring by lumaOfRow. The buffers only grow, so
    // a narrower frame reuses them with the wider stride.
    luma_.assign(static_cast<size_t>(width) * kLumaRows, 0);
    edges_.assign(static_cast<size_t>(width), 0);
    blended_.assign(static_cast<size_t>(width), 0);
}

uint8_t* LiveViewAids::lumaOfRow(int y) {
    return luma_.data() + static_cast<size_t>(y % kLumaRows) * bufferWidth_;
}

// A row's counts and luma, taken before anything is drawn on the row.
void LiveViewAids::readRow(int y) {
    const QRgb* pixels = pass_.frame.row(y);
    const bool counted = settings_.histogram && y % pass_.countStep == 0;
    if (!counted && !settings_.peaking.on)
        return;
    uint8_t* luma = lumaOfRow(y);
    lumaRow(pixels, pass_.frame.width, luma);
    if (counted)
        counter_.countRow(pixels, luma, pass_.frame.width, pass_.countStep);
}

// Row y's peaking edges; none on the first and last rows, which lack a neighbour.
const uint8_t* LiveViewAids::edgesOfRow(int y) {
    uint8_t* edges = edges_.data();
    const FramePixels& frame = pass_.frame;
    if (settings_.peaking.on && y > 0 && y + 1 < frame.height)
        peakingCount_ += findEdges(lumaOfRow(y - 1), lumaOfRow(y), lumaOfRow(y + 1), frame.width,
                                   peakingThreshold(settings_.peaking.sensitivity), edges);
    else
        std::memset(edges, 0, static_cast<size_t>(frame.width));
    return edges;
}

// The onion skin blended and the marks painted on row y. Without marks the onion skin is
// blended straight into the row.
void LiveViewAids::paintRowAt(int y) {
    const int width = pass_.frame.width;
    QRgb* pixels = pass_.frame.row(y);
    // With marks, the blended row goes to a scratch row, so the frame row keeps its pixels for
    // paintRow.
    QRgb* shown = pass_.marks ? blended_.data() : pixels;
    if (pass_.blendOnion)
        blendRow(pixels, onionSkin_.preparedRow(y), width, pass_.onionShare, shown);
    if (!pass_.marks)
        return;
    pass_.paint.shown = pass_.blendOnion ? shown : pixels;
    pass_.paint.edges = edgesOfRow(y);
    paintRow(pixels, width, y, pass_.paint);
}

} // namespace aids
