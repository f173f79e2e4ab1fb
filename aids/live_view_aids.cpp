#include "live_view_aids.h"

#include "histogram_panel.h"
#include "onion_blend.h"
#include "row_painting.h"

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
    std::vector<std::string> skipped;
    histogram_.clear();
    peakingCount_ = 0;
    if (!anyOn())
        return skipped;
    if (SkipReason why = whyUnusable(frame)) {
        skipped.push_back("live-view aids: " + *why);
        return skipped;
    }
    bool blendOnion = false;
    if (settings_.onionSkin) {
        if (SkipReason why = onionSkin_.prepareFor(frame.size()))
            skipped.push_back(*why);
        else
            blendOnion = true;
    }
    keepBuffersFor(frame.width);
    counter_.clear();
    passOverRows(frame, blendOnion);
    if (settings_.histogram)
        counter_.sumInto(histogram_);
    if (SkipReason why = drawGrid(frame, settings_.grid))
        skipped.push_back(*why);
    if (settings_.histogram)
        if (SkipReason why = drawHistogramPanel(frame, histogram_, settings_.histogramCorner))
            skipped.push_back(*why);
    return skipped;
}

void LiveViewAids::keepBuffersFor(int width) {
    if (width <= bufferWidth_)
        return;
    bufferWidth_ = width;
    luma_.assign(static_cast<size_t>(width) * kLumaRows, 0);
    edges_.assign(static_cast<size_t>(width), 0);
    blended_.assign(static_cast<size_t>(width), 0);
}

uint8_t* LiveViewAids::lumaOfRow(int y) {
    return luma_.data() + static_cast<size_t>(y % kLumaRows) * bufferWidth_;
}

// A row's counts and luma, taken before anything is drawn on the row.
void LiveViewAids::readRow(const FramePixels& frame, int y, int countStep) {
    const QRgb* pixels = frame.row(y);
    if (settings_.histogram && y % countStep == 0)
        counter_.countRow(pixels, frame.width, countStep);
    if (settings_.peaking.on)
        lumaRow(pixels, frame.width, lumaOfRow(y));
}

// Row y's peaking edges; none on the first and last rows, which lack a neighbour.
const uint8_t* LiveViewAids::edgesOfRow(const FramePixels& frame, int y) {
    uint8_t* edges = edges_.data();
    if (settings_.peaking.on && y > 0 && y + 1 < frame.height)
        peakingCount_ += findEdges(lumaOfRow(y - 1), lumaOfRow(y), lumaOfRow(y + 1), frame.width,
                                   peakingThreshold(settings_.peaking.sensitivity), edges);
    else
        std::memset(edges, 0, static_cast<size_t>(frame.width));
    return edges;
}

// Row y + 1 is read before row y is painted on, so that row y's edges compare it with the
// pixels as they came. Without marks the onion skin is blended straight into the row.
void LiveViewAids::passOverRows(const FramePixels& frame, bool blendOnion) {
    const bool reads = settings_.histogram || settings_.peaking.on;
    const bool marks = settings_.clipping || settings_.peaking.on;
    const int countStep = histogramSampleStep(frame.width, frame.height);
    const auto share = static_cast<uint16_t>(onionSkin_.share());
    RowPaint paint;
    paint.clipping = settings_.clipping;
    paint.edgeRgb = peakingRgb(settings_.peaking.colour);
    if (reads)
        readRow(frame, 0, countStep);
    for (int y = 0; y < frame.height; ++y) {
        if (reads && y + 1 < frame.height)
            readRow(frame, y + 1, countStep);
        QRgb* pixels = frame.row(y);
        QRgb* shown = marks ? blended_.data() : pixels;
        if (blendOnion)
            blendRow(pixels, onionSkin_.preparedRow(y), frame.width, share, shown);
        if (!marks)
            continue;
        paint.shown = blendOnion ? shown : pixels;
        paint.edges = edgesOfRow(frame, y);
        paintRow(pixels, frame.width, y, paint);
    }
}

} // namespace aids
