#include "frame_scaling.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {

// QPainter's smooth drawing, in bands of rows that Qt draws on this thread: handing a whole
// frame to its thread pool costs more CPU time than it saves.
QImage paintedScaled(const QImage& frame, QSize size) {
    constexpr int kBandRows = 64;
    QImage result(size, QImage::Format_RGB32);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect target(QPoint(0, 0), size);
    for (int top = 0; top < size.height(); top += kBandRows) {
        painter.setClipRect(QRect(0, top, size.width(), kBandRows));
        painter.drawImage(target, frame);
    }
    return result;
}

#if defined(__x86_64__)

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
constexpr int kColumnShift = 6;

// Two rows blended byte by byte, `share` 256ths of the second; compiled for AVX2 too, the one
// the processor supports chosen when the program loads.
__attribute__((target_clones("avx2", "default"))) void
blendRows(const uint8_t* first, const uint8_t* second, int bytes, int share, uint8_t* blended) {
    const auto kept = static_cast<uint16_t>(kRowWhole - share);
    const auto taken = static_cast<uint16_t>(share);
    for (int i = 0; i < bytes; ++i)
        blended[i] = static_cast<uint8_t>((first[i] * kept + second[i] * taken) >> 8);
}

// The column taps as the pixel loop reads them: each target pixel's first source pixel and,
// per channel, the two neighbours' weights side by side.
struct ColumnTaps {
    std::vector<int> first;
    std::vector<int8_t> weights;
};

ColumnTaps columnTapsFor(int source, int target) {
    ColumnTaps columns;
    for (const Tap& tap : tapsFor(source, target, kColumnWhole)) {
        columns.first.push_back(tap.first);
        for (int channel = 0; channel < 4; ++channel) {
            columns.weights.push_back(static_cast<int8_t>(kColumnWhole - tap.share));
            columns.weights.push_back(static_cast<int8_t>(tap.share));
        }
    }
    return columns;
}

// Two target pixels from their pairs of neighbours: each pair read in one load, its channels
// interleaved and multiplied with their weights in one step. 16-bit channels in the result.
__attribute__((target("ssse3"))) inline __m128i twoPixels(const QRgb* row,
                                                          const ColumnTaps& columns, int x) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i pairs = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns.first[x])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns.first[x + 1])));
    const __m128i weights =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns.weights.data() + 8 * x));
    const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(pairs, interleave), weights);
    return _mm_srli_epi16(sums, kColumnShift);
}

// A target row of at least four pixels, four at a time; the last four end the row. The alpha
// bytes of opaque pixels blend to opaque.
__attribute__((target("ssse3"))) void scaleRow(const QRgb* row, const ColumnTaps& columns,
                                               QRgb* scaled) {
    const auto width = static_cast<int>(columns.first.size());
    for (int next = 0; next < width; next += 4) {
        const int x = std::min(next, width - 4);
        const __m128i four =
            _mm_packus_epi16(twoPixels(row, columns, x), twoPixels(row, columns, x + 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scaled + x), four);
    }
}

// Rows blended first (byte by byte, which the compiler vectorises), then each pixel between
// its two neighbours in the blended row.
QImage vectorScaled(const QImage& frame, QSize size) {
    QImage scaled(size, QImage::Format_RGB32);
    if (scaled.isNull())
        return scaled;
    const ColumnTaps columns = columnTapsFor(frame.width(), size.width());
    const std::vector<Tap> rows = tapsFor(frame.height(), size.height(), kRowWhole);
    std::vector<QRgb> blended(static_cast<size_t>(frame.width()));
    for (int y = 0; y < size.height(); ++y) {
        const Tap& tap = rows[static_cast<size_t>(y)];
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(tap.first));
        if (tap.share != 0) {
            blendRows(frame.constScanLine(tap.first), frame.constScanLine(tap.first + 1),
                      frame.width() * 4, tap.share, reinterpret_cast<uint8_t*>(blended.data()));
            row = blended.data();
        }
        scaleRow(row, columns, reinterpret_cast<QRgb*>(scaled.scanLine(y)));
    }
    return scaled;
}

#endif

} // namespace

QImage scaledBilinear(const QImage& frame, QSize size) {
#if defined(__x86_64__)
    if (frame.format() == QImage::Format_RGB32 && frame.width() >= 2 && frame.height() >= 2 &&
        size.width() >= 4 && __builtin_cpu_supports("ssse3"))
        return vectorScaled(frame, size);
#endif
    return paintedScaled(frame, size);
}
