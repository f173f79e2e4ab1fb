/*
 * Steps through the peaking colours and sensitivities in turn and maps each to its mark colour or
 * Laplacian threshold. It also does the per-row work: the luma of a row, then a row's edges from
 * its luma and that of its two neighbouring rows.
 */
#include "focus_peaking.h"

#include "luma.h"
#include "vector_clones.h"

#include <cstdlib>

namespace aids {

// Yellow, the last, leads back to Red.
PeakingColour nextPeakingColour(PeakingColour colour) {
    switch (colour) {
    case PeakingColour::Red:
        return PeakingColour::Green;
    case PeakingColour::Green:
        return PeakingColour::Blue;
    case PeakingColour::Blue:
        return PeakingColour::Yellow;
    case PeakingColour::Yellow:
        break;
    }
    return PeakingColour::Red;
}

PeakingSensitivity nextPeakingSensitivity(PeakingSensitivity sensitivity) {
    switch (sensitivity) {
    case PeakingSensitivity::Low:
        return PeakingSensitivity::Medium;
    case PeakingSensitivity::Medium:
        return PeakingSensitivity::High;
    case PeakingSensitivity::High:
        break;
    }
    return PeakingSensitivity::Low;
}

QRgb peakingRgb(PeakingColour colour) {
    switch (colour) {
    case PeakingColour::Red:
        return 0xFFFF0000;
    case PeakingColour::Green:
        return 0xFF00FF00;
    case PeakingColour::Blue:
        return 0xFF0000FF;
    case PeakingColour::Yellow:
        break;
    }
    return 0xFFFFFF00;
}

int peakingThreshold(PeakingSensitivity sensitivity) {
    switch (sensitivity) {
    case PeakingSensitivity::Low:
        return 96;
    case PeakingSensitivity::Medium:
        return 64;
    case PeakingSensitivity::High:
        break;
    }
    return 40;
}

AIDS_VECTOR_CLONES
void lumaRow(const QRgb* pixels, int width, uint8_t* luma) {
    for (int x = 0; x < width; ++x)
        luma[x] = lumaOf(pixels[x]);
}

// Arithmetic instead of branches, so that the compiler vectorises the loop.
AIDS_VECTOR_CLONES
int findEdges(const uint8_t* above, const uint8_t* row, const uint8_t* below, int width,
              int threshold, uint8_t* edges) {
    int found = 0;
    for (int x = 1; x < width - 1; ++x) {
        // Four times the pixel's luma less its four neighbours', between -1020 and 1020. Example:
        // a 130 in a flat field of 100 gives 120, an edge at any sensitivity; its neighbours give
        // -30, which is no edge at any sensitivity.
        const int laplacian = 4 * row[x] - row[x - 1] - row[x + 1] - above[x] - below[x];
        const int edge = std::abs(laplacian) > threshold;
        edges[x] = static_cast<uint8_t>(edge);
        found += edge;
    }
    // Set after the loop, since the loop leaves out the first and last columns.
    edges[0] = 0;
    edges[width - 1] = 0;
    return found;
}

} // namespace aids
