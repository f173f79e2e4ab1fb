#include "crop_rows.h"

#include "vector_clones.h"

namespace aids {

AIDS_VECTOR_CLONES
void mixRows(const QRgb* upper, const QRgb* lower, int width, uint32_t weight, QRgb* mixed) {
    for (int x = 0; x < width; ++x)
        mixed[x] = mixPixels(upper[x], lower[x], weight);
}

// The target does not overlap the mixed row or the columns (so the compiler gathers).
AIDS_VECTOR_CLONES
void stretchRow(const QRgb* __restrict mixed, const CropColumns& columns, int width,
                QRgb* __restrict target) {
    const int* __restrict left = columns.left.data();
    const int* __restrict right = columns.right.data();
    const uint32_t* __restrict weight = columns.weight.data();
    for (int x = 0; x < width; ++x)
        target[x] = mixPixels(mixed[left[x]], mixed[right[x]], weight[x]);
}

} // namespace aids
