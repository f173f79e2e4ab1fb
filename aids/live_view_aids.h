// The aids drawn on each live-view frame, with their settings. One pass over the frame's rows
// serves them all: the histogram counts a row and peaking works out its luma before anything
// is drawn on it, and the onion skin, the clipping stripes and the peaking edges are painted
// while the row is at hand; the grid and the histogram's panel follow over their few pixels.
// The pass can follow a frame as it is decoded, a few rows at a time, so that each row is
// worked on while it is still in the processor's cache. The buffers are kept from frame to
// frame and made again only for a wider frame. Used on one thread.
#pragma once

#include "composition_grid.h"
#include "focus_peaking.h"
#include "frame_pixels.h"
#include "histogram.h"
#include "onion_skin.h"
#include "row_painting.h"

#include <string>
#include <vector>

namespace aids {

struct AidSettings {
    bool histogram = false;
    Qt::Corner histogramCorner = Qt::BottomRightCorner;
    PeakingSettings peaking;
    bool clipping = false;
    GridMode grid = GridMode::Off;
    bool onionSkin = false;
};

class LiveViewAids {
  public:
    const AidSettings& settings() const { return settings_; }
    void setSettings(const AidSettings& settings) { settings_ = settings; }

    // The picture and share of the onion skin.
    OnionSkin& onionSkin() { return onionSkin_; }

    // Draws the aids that are on over the frame; returns the reason of each aid it skipped.
    std::vector<std::string> apply(const FramePixels& frame);

    // The same, as the frame's rows become final: start with the frame (whose rows need not
    // be final yet), tell rowsReady how many rows from the top are, and finish once all are.
    // Each returns the reason of each aid it skipped.
    std::vector<std::string> start(const FramePixels& frame);
    void rowsReady(int rows);
    std::vector<std::string> finish();

    // What the last frame showed: its histogram (counted while the histogram is on, see
    // histogramSampleStep) and the number of pixels marked as in-focus edges (while peaking
    // is on).
    const Histogram& histogram() const { return histogram_; }
    int peakingCount() const { return peakingCount_; }

  private:
    bool anyOn() const;
    void keepBuffersFor(int width);
    uint8_t* lumaOfRow(int y);
    void readRow(int y);
    const uint8_t* edgesOfRow(int y);
    void paintRowAt(int y);

    // The pass under way: its frame, what it does, and the next rows to read and to paint.
    struct Pass {
        FramePixels frame;
        bool on = false;
        bool reads = false;
        bool marks = false;
        bool blendOnion = false;
        int countStep = 1;
        uint16_t onionShare = 0;
        RowPaint paint;
        int nextRead = 0;
        int nextPaint = 0;
    };

    AidSettings settings_;
    Pass pass_;
    OnionSkin onionSkin_;
    HistogramCounter counter_;
    Histogram histogram_;
    int peakingCount_ = 0;
    int bufferWidth_ = 0;
    std::vector<uint8_t> luma_;
    std::vector<uint8_t> edges_;
    std::vector<QRgb> blended_;
};

} // namespace aids
