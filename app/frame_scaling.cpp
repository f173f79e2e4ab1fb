#include "frame_scaling.h"

#include "aligned_image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// QPainter's smooth drawing, in bands of rows that Qt draws on this thread: handing a whole
// frame to its thread pool costs more CPU time than it saves.
void paintScaled(const QImage& frame, QImage& target) {
    constexpr int kBandRows = 64;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect whole(QPoint(0, 0), target.size());
    for (int top = 0; top < target.height(); top += kBandRows) {
        painter.setClipRect(QRect(0, top, target.width(), kBandRows));
        painter.drawImage(whole, frame);
    }
}

// Where a target pixel's centre falls among the source pixels: the first of its two
// neighbours (the second follows it; at the last source pixel the pair is the two last ones)
// and the second's share in `whole` parts.
struct Tap {
    int first;
    int share;
};

std::vector<Tap> tapsFor(int source, int target, int whole) {
    std::vector<Tap> taps(static_cast<size_t>(target));
    const double step = double(source) / target;
    for (int i = 0; i < target; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(source - 1));
        const int first = std::min(static_cast<int>(at), source - 2);
        taps[static_cast<size_t>(i)] = {first, static_cast<int>(std::lround((at - first) * whole))};
    }
    return taps;
}

// Row weights in 256ths, column weights in 64ths (byte products that stay within 16 bits).
constexpr int kRowWhole = 256;
constexpr int kColumnWhole = 64;

// Pixels between the rows kept while scaling row by row: one cache line.
constexpr int kRingPadding = 16;

#if defined(__x86_64__)

constexpr int kColumnShift = 6;

// Two rows blended byte by byte, `share` 256ths of the second; compiled for AVX-512 and AVX2
// too, the one the processor supports chosen when the program loads.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
blendRows(const uint8_t* first, const uint8_t* second, int bytes, int share, uint8_t* blended) {
    const auto kept = static_cast<uint16_t>(kRowWhole - share);
    const auto taken = static_cast<uint16_t>(share);
    for (int i = 0; i < bytes; ++i)
        blended[i] = static_cast<uint8_t>((first[i] * kept + second[i] * taken) >> 8);
}

// Two target pixels from their pairs of neighbours: each pair read in one load, its channels
// interleaved and multiplied with their weights in one step. 16-bit channels in the result.
__attribute__((target("ssse3"))) inline __m128i twoPixels(const QRgb* row, const int* first,
                                                          const int8_t* weights, int x) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i pairs =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first[x])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first[x + 1])));
    const __m128i pairWeights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x));
    const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(pairs, interleave), pairWeights);
    return _mm_srli_epi16(sums, kColumnShift);
}

// A target row of at least four pixels, four at a time; the last four end the row. The alpha
// bytes of opaque pixels blend to opaque.
__attribute__((target("ssse3"))) void scaleRow(const QRgb* row, const int* first,
                                               const int8_t* weights, int width, QRgb* scaled) {
    for (int next = 0; next < width; next += 4) {
        const int x = std::min(next, width - 4);
        const __m128i four = _mm_packus_epi16(twoPixels(row, first, weights, x),
                                              twoPixels(row, first, weights, x + 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scaled + x), four);
    }
}

// What scaleRowInEights reads: per group of eight target pixels its first source pixel and the
// byte permutation that pairs its neighbours' channels, and the column weights.
struct Eights {
    const int* bases;
    const uint8_t* permutations;
    const int8_t* weights;
    int sourceWidth;
    int width;
};

// A group's eight pixels scaled across one source row, channels of 0 to 255 in 16-bit lanes:
// its 16 source pixels in one load, one byte permutation that pairs the neighbours' channels
// as twoPixels does, and one multiplication with their weights.
__attribute__((target("avx512bw,avx512vbmi"))) inline __m512i
eightAcross(const QRgb* row, const Eights& eights, int group, int x) {
    constexpr __mmask64 kAll = ~__mmask64{0};
    const int base = eights.bases[group];
    const int inRow = std::min(16, eights.sourceWidth - base);
    const __mmask64 bytes = inRow == 16 ? kAll : (__mmask64{1} << (4 * inRow)) - 1;
    const __m512i sources = _mm512_maskz_loadu_epi8(bytes, row + base);
    const __m512i pairs = _mm512_maskz_permutexvar_epi8(
        kAll, _mm512_loadu_si512(eights.permutations + 64 * static_cast<size_t>(group)),
        sources);
    const __m512i sums = _mm512_maddubs_epi16(pairs, _mm512_loadu_si512(eights.weights + 8 * x));
    return _mm512_srli_epi16(sums, kColumnShift);
}

// A target row eight pixels at a time (the last eight end the row), each group's neighbours
// within 16 source pixels: scaled across both source rows, then `share` 256ths (below 256) of
// the way from the first to the second.
__attribute__((target("avx512bw,avx512vbmi"))) void
scaleRowInEights(const QRgb* first, const QRgb* second, int share, const Eights& eights,
                 QRgb* scaled) {
    const __m512i factor = _mm512_set1_epi16(static_cast<short>(share * (kRowWhole / 2)));
    int group = 0;
    for (int next = 0; next < eights.width; next += 8, ++group) {
        const int x = std::min(next, eights.width - 8);
        __m512i across = eightAcross(first, eights, group, x);
        if (share != 0) {
            const __m512i below = eightAcross(second, eights, group, x);
            across = _mm512_add_epi16(
                across, _mm512_mulhrs_epi16(_mm512_sub_epi16(below, across), factor));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(scaled + x),
                            _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, across));
    }
}

bool processorScalesInEights() {
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
}

#endif

} // namespace

// Groups of eight target pixels for scaleRowInEights, where every group's neighbours lie within
// 16 source pixels; none where one does not (scaling down by more than about 1.9).
void FrameScaler::prepareEights() {
    eightBases_.clear();
    eightPermutations_.clear();
    const int width = to_.width();
    if (width < 8)
        return;
    for (int next = 0; next < width; next += 8) {
        const int x = std::min(next, width - 8);
        const int base = columnFirst_[static_cast<size_t>(x)];
        if (columnFirst_[static_cast<size_t>(x + 7)] + 1 - base >= 16) {
            eightBases_.clear();
            eightPermutations_.clear();
            return;
        }
        eightBases_.push_back(base);
        for (int i = 0; i < 8; ++i) {
            const int offset = columnFirst_[static_cast<size_t>(x + i)] - base;
            for (int channel = 0; channel < 4; ++channel) {
                eightPermutations_.push_back(static_cast<uint8_t>(4 * offset + channel));
                eightPermutations_.push_back(static_cast<uint8_t>(4 * (offset + 1) + channel));
            }
        }
    }
}

void FrameScaler::prepareFor(QSize from, QSize to) {
    if (from == from_ && to == to_)
        return;
    from_ = from;
    to_ = to;
    columnFirst_.clear();
    columnWeights_.clear();
    for (const Tap& tap : tapsFor(from.width(), to.width(), kColumnWhole)) {
        columnFirst_.push_back(tap.first);
        for (int channel = 0; channel < 4; ++channel) {
            columnWeights_.push_back(static_cast<int8_t>(kColumnWhole - tap.share));
            columnWeights_.push_back(static_cast<int8_t>(tap.share));
        }
    }
    rowFirst_.clear();
    rowShare_.clear();
    for (const Tap& tap : tapsFor(from.height(), to.height(), kRowWhole)) {
        rowFirst_.push_back(tap.first);
        rowShare_.push_back(tap.share);
    }
    blended_.assign(static_cast<size_t>(from.width()), 0);
#if defined(__x86_64__)
    if (processorScalesInEights())
        prepareEights();
#endif
}

bool FrameScaler::scalesRows(QSize from, QSize to) {
#if defined(__x86_64__)
    return from.width() >= 2 && from.height() >= 2 && to.width() >= 4 && to.height() >= 1 &&
           __builtin_cpu_supports("ssse3");
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// Rows blended first (byte by byte, which the compiler vectorises), then each pixel between
// its two neighbours in the blended row; or both at once eight pixels at a time.
void FrameScaler::scaleTargetRow(int y, const uchar* first, const uchar* second) {
#if defined(__x86_64__)
    const int share = rowShare_[static_cast<size_t>(y)];
    auto* scaled = reinterpret_cast<QRgb*>(targetBits_ + y * targetStride_);
    if (!eightBases_.empty()) {
        const Eights eights{eightBases_.data(), eightPermutations_.data(), columnWeights_.data(),
                            from_.width(), to_.width()};
        const auto* top = reinterpret_cast<const QRgb*>(share == kRowWhole ? second : first);
        scaleRowInEights(top, reinterpret_cast<const QRgb*>(second), share % kRowWhole, eights,
                         scaled);
        return;
    }
    const auto* row = reinterpret_cast<const QRgb*>(first);
    if (share != 0) {
        blendRows(first, second, from_.width() * 4, share,
                  reinterpret_cast<uint8_t*>(blended_.data()));
        row = blended_.data();
    }
    scaleRow(row, columnFirst_.data(), columnWeights_.data(), to_.width(), scaled);
#else
    Q_UNUSED(y);
    Q_UNUSED(first);
    Q_UNUSED(second);
#endif
}

void FrameScaler::scale(const QImage& frame, QImage& target) {
    if (frame.format() != QImage::Format_RGB32 || !scalesRows(frame.size(), target.size())) {
        paintScaled(frame, target);
        return;
    }
    prepareFor(frame.size(), target.size());
    targetBits_ = target.bits();
    targetStride_ = target.bytesPerLine();
    const uchar* source = frame.constBits();
    const qsizetype stride = frame.bytesPerLine();
    for (int y = 0; y < to_.height(); ++y) {
        const uchar* first = source + rowFirst_[static_cast<size_t>(y)] * stride;
        scaleTargetRow(y, first, first + stride);
    }
}

bool FrameScaler::startRows(QSize from, QImage& target, int rowsAhead) {
    prepareFor(from, target.size());
    // Rows still wanted start at most one before the last that arrived.
    ringRows_ = rowsAhead + 2;
    // Rows a cache line more than a whole number of 4 KiB pages apart do not fall into the
    // same sets of the processor's first-level cache, as rows of 1024 pixels otherwise would.
    const QSize ring(from.width() + kRingPadding, ringRows_);
    if (ring_.size() != ring)
        ring_ = aids::alignedImage(ring, QImage::Format_RGB32, aids::kDecodedRowOffset);
    targetBits_ = target.bits();
    targetStride_ = target.bytesPerLine();
    nextTarget_ = 0;
    ringBits_ = ring_.bits();
    ringStride_ = ring_.bytesPerLine();
    return ringBits_ != nullptr;
}

uchar* FrameScaler::rowAt(int y) {
    return ringBits_ + (y % ringRows_) * ringStride_;
}

int FrameScaler::rowsArrived(int end) {
    for (; nextTarget_ < to_.height(); ++nextTarget_) {
        const int first = rowFirst_[static_cast<size_t>(nextTarget_)];
        if (first + 1 >= end)
            break;
        scaleTargetRow(nextTarget_, rowAt(first), rowAt(first + 1));
    }
    return nextTarget_;
}

QImage scaledBilinear(const QImage& frame, QSize size) {
    QImage scaled(size, QImage::Format_RGB32);
    if (!scaled.isNull())
        FrameScaler().scale(frame, scaled);
    return scaled;
}
