#include "digital_crop.h"

#include "magnifier.h"

#include <algorithm>
#include <cstdint>

namespace aids {

namespace {

// Positions in the source in 1/256ths of a pixel.
constexpr int kFractionBits = 8;
constexpr int kFractionOne = 1 << kFractionBits;

// Where a target pixel's centre falls along a source span of `sourceSide` pixels starting at
// `start`: the left sample, and the right one's weight in 1/256ths.
struct Sample {
    int first;
    int weight;
};

class SampleSpacing {
  public:
    SampleSpacing(int start, int sourceSide, int targetSide)
        : start_(start), last_(start + sourceSide - 1),
          step_((int64_t{sourceSide} << kFractionBits) / targetSide),
          offset_((step_ - kFractionOne) / 2) {}

    Sample at(int target) const {
        const int64_t position = std::max<int64_t>(0, step_ * target + offset_);
        const int first = start_ + static_cast<int>(position >> kFractionBits);
        const int weight = static_cast<int>(position & (kFractionOne - 1));
        return first >= last_ ? Sample{last_, 0} : Sample{first, weight};
    }

  private:
    int start_;
    int last_;
    int64_t step_;
    int64_t offset_;
};

// Two pixels mixed, the far one at weight/256; red and blue are mixed together in one word.
QRgb mixChannels(QRgb near, QRgb far, int weight) {
    const uint32_t farWeight = static_cast<uint32_t>(weight);
    const uint32_t nearWeight = kFractionOne - farWeight;
    const uint32_t redBlue =
        ((near & 0xFF00FF) * nearWeight + (far & 0xFF00FF) * farWeight + 0x800080) >> kFractionBits;
    const uint32_t green =
        ((near & 0xFF00) * nearWeight + (far & 0xFF00) * farWeight + 0x8000) >> kFractionBits;
    return 0xFF000000 | (redBlue & 0xFF00FF) | (green & 0xFF00);
}

QRgb sampleAt(const ReadOnlyPixels& source, Sample across, Sample down) {
    const QRgb* upper = source.row(down.first);
    const QRgb* lower = source.row(down.weight > 0 ? down.first + 1 : down.first);
    const int right = across.weight > 0 ? across.first + 1 : across.first;
    const QRgb top = mixChannels(upper[across.first], upper[right], across.weight);
    const QRgb bottom = mixChannels(lower[across.first], lower[right], across.weight);
    return mixChannels(top, bottom, down.weight);
}

} // namespace

SkipReason cropInto(const ReadOnlyPixels& source, QRect region, const FramePixels& target) {
    if (SkipReason why = whyUnusable(source))
        return "digital crop: " + *why;
    if (SkipReason why = whyUnusable(target))
        return "digital crop: view " + *why;
    if (SkipReason why = whyRegionUnusable(source.size(), region))
        return why;
    const SampleSpacing across(region.left(), region.width(), target.width);
    const SampleSpacing down(region.top(), region.height(), target.height);
    for (int y = 0; y < target.height; ++y) {
        const Sample row = down.at(y);
        QRgb* pixels = target.row(y);
        for (int x = 0; x < target.width; ++x)
            pixels[x] = sampleAt(source, across.at(x), row);
    }
    return std::nullopt;
}

} // namespace aids
