#include "row_painting.h"

#include "clipping_stripes.h"
#include "vector_clones.h"

namespace aids {

namespace {

// Selections instead of branches, so that the compiler vectorises the loop. `shown` may be the
// row itself: each pixel is read before it is written.
template <bool kClipping>
inline void paintPixels(QRgb* pixels, int width, int y, const RowPaint& paint) {
    const QRgb* shown = paint.shown;
    const uint8_t* edges = paint.edges;
    const QRgb edgeRgb = paint.edgeRgb;
    for (int x = 0; x < width; ++x) {
        const QRgb live = pixels[x];
        QRgb painted = shown[x];
        if (kClipping) {
            const bool stripe = onStripe(x, y);
            painted = stripe && clippedHighlight(live) ? kClippedHighlightRgb : painted;
            painted = stripe && clippedShadow(live) ? kClippedShadowRgb : painted;
        }
        pixels[x] = edges[x] != 0 ? edgeRgb : painted;
    }
}

AIDS_VECTOR_CLONES
void paintEdges(QRgb* pixels, int width, int y, const RowPaint& paint) {
    paintPixels<false>(pixels, width, y, paint);
}

AIDS_VECTOR_CLONES
void paintClippingAndEdges(QRgb* pixels, int width, int y, const RowPaint& paint) {
    paintPixels<true>(pixels, width, y, paint);
}

} // namespace

void paintRow(QRgb* pixels, int width, int y, const RowPaint& paint) {
    if (paint.clipping)
        paintClippingAndEdges(pixels, width, y, paint);
    else
        paintEdges(pixels, width, y, paint);
}

} // namespace aids
