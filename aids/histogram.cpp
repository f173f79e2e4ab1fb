/*
 * Clears, totals and fills histograms. A counter adds the sampled pixels of each row to one of
 * four tables by lane. Summing adds the four tables into the histogram's separate channel bins.
 */
#include "histogram.h"

#include <QtGlobal>
#include <numeric>

namespace aids {

namespace {

// Offsets of each channel's bins within a counter table.
constexpr int kLumaBins = 0;
constexpr int kRedBins = Histogram::kBins;
constexpr int kGreenBins = 2 * Histogram::kBins;
constexpr int kBlueBins = 3 * Histogram::kBins;

} // namespace

void Histogram::clear() {
    for (Bins* bins : {&luma, &red, &green, &blue})
        bins->fill(0);
}

uint64_t Histogram::pixelCount() const {
    return std::accumulate(luma.begin(), luma.end(), uint64_t{0});
}

int histogramSampleStep(int width, int height) {
    // Worked in 64 bits so that the product does not overflow. A 1920 by 1080 frame needs step 8,
    // which counts 240 * 135 pixels, since step 7 counts 275 * 155.
    const auto counted = [&](qint64 step) {
        return ((width + step - 1) / step) * ((height + step - 1) / step);
    };
    int step = 1;
    while (counted(step) > kMostCountedPixels)
        ++step;
    return step;
}

void HistogramCounter::clear() {
    for (Table& table : tables_)
        table.fill(0);
}

void HistogramCounter::countRow(const QRgb* pixels, const uint8_t* luma, int width, int step) {
    const auto countPixel = [&](Table& table, int x) {
        const QRgb pixel = pixels[x];
        ++table[kLumaBins + luma[x]];
        ++table[kRedBins + qRed(pixel)];
        ++table[kGreenBins + qGreen(pixel)];
        ++table[kBlueBins + qBlue(pixel)];
    };
    int x = 0;
    // Runs while the fourth lane's pixel is in the row; the remaining pixels go to table 0.
    for (; x + (kLanes - 1) * step < width; x += kLanes * step)
        for (int lane = 0; lane < kLanes; ++lane)
            countPixel(tables_[lane], x + lane * step);
    for (; x < width; x += step)
        countPixel(tables_[0], x);
}

void HistogramCounter::sumInto(Histogram& histogram) const {
    histogram.clear();
    for (const Table& table : tables_)
        for (int bin = 0; bin < Histogram::kBins; ++bin) {
            histogram.luma[bin] += table[kLumaBins + bin];
            histogram.red[bin] += table[kRedBins + bin];
            histogram.green[bin] += table[kGreenBins + bin];
            histogram.blue[bin] += table[kBlueBins + bin];
        }
}

} // namespace aids
