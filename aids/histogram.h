// Counts of a frame's pixels per value, 256 bins each for luma and the red, green and blue
// channels, and the counting of them row by row.
#pragma once

#include <QRgb>
#include <array>
#include <cstdint>

namespace aids {

struct Histogram {
    static constexpr int kBins = 256;
    using Bins = std::array<uint32_t, kBins>;

    Bins luma{};
    Bins red{};
    Bins green{};
    Bins blue{};

    void clear();
    // The pixels counted (each is in one luma bin).
    uint64_t pixelCount() const;
};

// A histogram counts at most this many pixels of a frame: a small frame whole, of a larger one
// an even grid (every second pixel of every second row, or every third...), which shows the
// same distribution in a fraction of the time: over a hundred samples per bin on average, far
// more than the panel's 80 pixels of height resolve. Clipping still looks at every pixel.
constexpr int kMostCountedPixels = 240 * 135;

// The grid's step for a frame of that size: 1 to count every pixel of every row, 2 for every
// second one, and so on.
int histogramSampleStep(int width, int height);

// Counts rows of pixels into tables of its own, one per pixel position modulo kLanes, so
// that neighbouring pixels of equal value (a plain sky) do not wait on each other's count.
class HistogramCounter {
  public:
    void clear();
    // Adds pixels 0, step, 2 * step... of a row, whose pixels' luma (lumaRow) is given.
    void countRow(const QRgb* pixels, const uint8_t* luma, int width, int step);
    // The counts so far.
    void sumInto(Histogram& histogram) const;

  private:
    static constexpr int kLanes = 4;
    // Luma, red, green and blue bins one after the other.
    using Table = std::array<uint32_t, 4 * Histogram::kBins>;
    std::array<Table, kLanes> tables_{};
};

} // namespace aids
