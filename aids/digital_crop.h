// Magnifying where a camera has no zoom of its own: a region of the full-resolution frame
// scaled (bilinear) to fill a picture of the view's size. The row buffers are kept from frame
// to frame and made again only for a wider view or region.
#pragma once

#include "crop_rows.h"
#include "frame_pixels.h"

#include <QRect>

namespace aids {

class DigitalCrop {
  public:
    // Fills the whole of `target` with the region of `source`. Skipped when either frame is
    // unusable or the region does not lie inside the source.
    SkipReason cropInto(const ReadOnlyPixels& source, QRect region, const FramePixels& target);

  private:
    void placeColumns(QRect region, int targetWidth);

    CropColumns columns_;
    std::vector<QRgb> mixed_;
};

} // namespace aids
