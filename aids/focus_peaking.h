// Focus peaking: the edges of the in-focus areas, found where the luma changes sharply from a
// pixel to its neighbours (the magnitude of the 4-neighbour Laplacian over a threshold), and
// the colours and sensitivities they are marked in.
#pragma once

#include <QRgb>
#include <cstdint>

namespace aids {

enum class PeakingColour { Red, Green, Blue, Yellow };
enum class PeakingSensitivity { Low, Medium, High };

struct PeakingSettings {
    bool on = false;
    PeakingColour colour = PeakingColour::Red;
    PeakingSensitivity sensitivity = PeakingSensitivity::Medium;
};

PeakingColour nextPeakingColour(PeakingColour colour);
PeakingSensitivity nextPeakingSensitivity(PeakingSensitivity sensitivity);

QRgb peakingRgb(PeakingColour colour);

// The Laplacian magnitude above which a pixel is an edge: the higher the sensitivity, the
// lower the threshold.
int peakingThreshold(PeakingSensitivity sensitivity);

// The luma of a row of pixels.
void lumaRow(const QRgb* pixels, int width, uint8_t* luma);

// Sets edges[x] to 1 for each pixel of a row (luma `row`, with the rows `above` and `below`)
// whose Laplacian magnitude exceeds the threshold, to 0 for the others; the first and last
// pixels lack a neighbour and are 0. Returns how many pixels are edges.
int findEdges(const uint8_t* above, const uint8_t* row, const uint8_t* below, int width,
              int threshold, uint8_t* edges);

} // namespace aids
