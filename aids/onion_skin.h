// Onion skin: the last picture taken laid over the live picture at a share, to line up the
// next shot with it. The picture is made ready once per picture and frame size; laying it
// over a frame then only blends rows (blendRow, in the pass over the frame's rows).
#pragma once

#include "skip_reason.h"

#include <QImage>
#include <QRectF>
#include <QSize>

namespace aids {

class OnionSkin {
  public:
    static constexpr int kDefaultShare = 30;
    static constexpr int kShareStep = 5;
    static constexpr int kLeastShare = 5;
    static constexpr int kMostShare = 95;
    // A larger picture is kept scaled down to this many pixels on its longer side.
    static constexpr int kLargestKeptSide = 4096;

    // The last picture taken, decoded; a null picture stands for one that did not decode.
    void setPicture(const QImage& picture);

    int share() const { return share_; }
    // The share of the picture in percent, kept within kLeastShare to kMostShare.
    void setShare(int percent);
    void increaseShare() { setShare(share_ + kShareStep); }
    void decreaseShare() { setShare(share_ - kShareStep); }

    // The part of the whole view that the frames show, in fractions of its width and height:
    // all of it, (0, 0, 1, 1), unless live view is magnified.
    void setShownPart(QRectF part);

    // Makes the picture ready for frames of that size: cut around its centre to their
    // proportions, the shown part of that taken, and scaled to their size. Skipped without a
    // picture, when it did not decode, or when the shown part is not inside the view.
    SkipReason prepareFor(QSize frame);

    // Row y of the picture made ready, to blend over row y of a frame.
    const QRgb* preparedRow(int y) const {
        return reinterpret_cast<const QRgb*>(prepared_.constScanLine(y));
    }

  private:
    QImage picture_;
    bool pictureTaken_ = false;
    QImage prepared_;
    QRectF shownPart_{0, 0, 1, 1};
    int share_ = kDefaultShare;
};

} // namespace aids
