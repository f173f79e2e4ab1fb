/*
 * Scales a source region into the target in two passes per target row. First the two source rows
 * around the row's centre are mixed into one buffer. Then that buffer is stretched across column
 * positions worked out beforehand. Positions come from fixed-point steps in 1/256ths of a source
 * pixel.
 */
#include "digital_crop.h"

#include "magnifier.h"

#include <algorithm>

namespace aids {

namespace {

// Where a target pixel's centre falls along a source span of `sourceSide` pixels from
// `start`: the source pixel before it and the next one's weight.
struct Sample {
    int first;
    uint32_t weight;
};

class SampleSpacing {
  public:
    // step_ is the number of source pixels per target pixel in 1/256ths. offset_ puts each target
    // pixel's centre on the matching source position, less half a source pixel, so that the
    // integer part names the pixel before it.
    SampleSpacing(int start, int sourceSide, int targetSide)
        : start_(start), last_(start + sourceSide - 1),
          step_((int64_t{sourceSide} << kCropWeightBits) / targetSide),
          offset_((step_ - kCropWeightOne) / 2) {}

    Sample at(int target) const {
        // Example: a 100-pixel span scaled to 200 gives step 128 and offset -64. Target 1 lands at
        // 64, which is the start pixel with the next one at 64/256. Target 0 lands at -64 and is
        // clamped to the start pixel.
        const int64_t position = std::max<int64_t>(0, step_ * target + offset_);
        const int first = start_ + static_cast<int>(position >> kCropWeightBits);
        const auto weight = static_cast<uint32_t>(position & (kCropWeightOne - 1));
        // From the last source pixel on, the sample repeats that pixel at weight 0, so no caller
        // reads past the span.
        return first >= last_ ? Sample{last_, 0} : Sample{first, weight};
    }

  private:
    int start_;
    int last_;
    int64_t step_;
    int64_t offset_;
};

} // namespace

// Column indices count from the region's left edge, into the mixed row.
void DigitalCrop::placeColumns(QRect region, int targetWidth) {
    const SampleSpacing across(0, region.width(), targetWidth);
    const auto size = static_cast<size_t>(targetWidth);
    if (columns_.left.size() < size) {
        columns_.left.resize(size);
        columns_.right.resize(size);
        columns_.weight.resize(size);
    }
    for (int x = 0; x < targetWidth; ++x) {
        const Sample sample = across.at(x);
        columns_.left[x] = sample.first;
        columns_.right[x] = sample.weight > 0 ? sample.first + 1 : sample.first;
        columns_.weight[x] = sample.weight;
    }
    if (mixed_.size() < static_cast<size_t>(region.width()))
        mixed_.resize(static_cast<size_t>(region.width()));
}

SkipReason DigitalCrop::cropInto(const ReadOnlyPixels& source, QRect region,
                                 const FramePixels& target) {
    if (SkipReason why = whyUnusable(source))
        return "digital crop: " + *why;
    if (SkipReason why = whyUnusable(target))
        return "digital crop: view " + *why;
    if (SkipReason why = whyRegionUnusable(source.size(), region))
        return why;
    placeColumns(region, target.width);
    const SampleSpacing down(region.top(), region.height(), target.height);
    for (int y = 0; y < target.height; ++y) {
        const Sample row = down.at(y);
        const QRgb* upper = source.row(row.first) + region.left();
        const QRgb* lower = source.row(row.weight > 0 ? row.first + 1 : row.first) + region.left();
        mixRows(upper, lower, region.width(), row.weight, mixed_.data());
        stretchRow(mixed_.data(), columns_, target.width, target.row(y));
    }
    return std::nullopt;
}

} // namespace aids
