// The row work of the digital crop: two source rows mixed into one, and a mixed row stretched
// across the target's columns, each target pixel between two source pixels (bilinear).
#pragma once

#include <QRgb>
#include <cstdint>
#include <vector>

namespace aids {

// Weights in 1/256ths.
constexpr int kCropWeightBits = 8;
constexpr int kCropWeightOne = 1 << kCropWeightBits;

// `far` mixed into `near` at weight/256, each channel rounded.
inline QRgb mixPixels(QRgb near, QRgb far, uint32_t weight) {
    const uint32_t nearWeight = kCropWeightOne - weight;
    const uint32_t redBlue =
        ((near & 0xFF00FF) * nearWeight + (far & 0xFF00FF) * weight + 0x800080) >> kCropWeightBits;
    const uint32_t green =
        ((near & 0xFF00) * nearWeight + (far & 0xFF00) * weight + 0x8000) >> kCropWeightBits;
    return 0xFF000000 | (redBlue & 0xFF00FF) | (green & 0xFF00);
}

// For each target column: the source pixels it lies between (indices into a mixed row) and
// the weight of the right one.
struct CropColumns {
    std::vector<int> left;
    std::vector<int> right;
    std::vector<uint32_t> weight;
};

// `lower` mixed into `upper` at weight/256.
void mixRows(const QRgb* upper, const QRgb* lower, int width, uint32_t weight, QRgb* mixed);

// The target row from a mixed row.
void stretchRow(const QRgb* mixed, const CropColumns& columns, int width, QRgb* target);

} // namespace aids
