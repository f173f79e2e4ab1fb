/*
 * Keeps the last picture, capped in size, together with a cached copy made for the current frame
 * size. setPicture and setShownPart drop the cached copy, and prepareFor rebuilds it only when it
 * is missing or of another size, so prepareFor must succeed before preparedRow is read.
 */
#include "onion_skin.h"

#include "aligned_image.h"

#include <algorithm>

namespace aids {

namespace {

// The largest part of a picture of size `picture` around its centre with the proportions of
// `frame`.
QRect centredCut(QSize picture, QSize frame) {
    // The aspect ratios are compared by cross-multiplying in 64 bits to avoid overflow. For
    // example, a 6000x4000 picture for 1024x576 frames gives 3456000 against 4096000, so the
    // height is cut to 3375, starting at y 312.
    const qint64 pictureWide = qint64{picture.width()} * frame.height();
    const qint64 frameWide = qint64{frame.width()} * picture.height();
    QSize cut = picture;
    if (pictureWide > frameWide)
        cut.setWidth(static_cast<int>(frameWide / frame.height()));
    else
        cut.setHeight(static_cast<int>(pictureWide / frame.width()));
    cut = cut.expandedTo(QSize(1, 1));
    const QPoint corner((picture.width() - cut.width()) / 2, (picture.height() - cut.height()) / 2);
    return {corner, cut};
}

// The part of a cut, given in fractions of it, in the cut's pixels: at least one when the part
// lies inside the whole.
QRect partOf(QRect cut, QRectF part) {
    const QRectF scaled(cut.x() + part.x() * cut.width(), cut.y() + part.y() * cut.height(),
                        part.width() * cut.width(), part.height() * cut.height());
    // toAlignedRect rounds outward, so a non-empty part covers at least one pixel; the
    // intersection keeps it within the cut.
    return scaled.toAlignedRect().intersected(cut);
}

bool insideWholeView(QRectF part) {
    return !part.isEmpty() && QRectF(0, 0, 1, 1).contains(part);
}

} // namespace

void OnionSkin::setShownPart(QRectF part) {
    // An unchanged part keeps the prepared picture.
    if (part == shownPart_)
        return;
    shownPart_ = part;
    prepared_ = QImage();
}

void OnionSkin::setPicture(const QImage& picture) {
    // Set even for a null picture, so that prepareFor can tell "none taken" from "did not decode".
    pictureTaken_ = true;
    prepared_ = QImage();
    const QSize largest(kLargestKeptSide, kLargestKeptSide);
    if (picture.width() > largest.width() || picture.height() > largest.height())
        picture_ = picture.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        picture_ = picture;
}

void OnionSkin::setShare(int percent) {
    share_ = std::clamp(percent, kLeastShare, kMostShare);
}

SkipReason OnionSkin::prepareFor(QSize frame) {
    if (!pictureTaken_)
        return "onion skin: no picture taken yet";
    if (picture_.isNull())
        return "onion skin: the last picture could not be decoded";
    if (frame.isEmpty())
        return "onion skin: frame is empty";
    if (!insideWholeView(shownPart_))
        return "onion skin: the part shown lies outside the view";
    // The cache is dropped whenever the picture or the part changes, so a size match here means
    // the cached copy is current.
    if (prepared_.size() == frame)
        return std::nullopt;
    prepared_ = alignedCopy(picture_.copy(partOf(centredCut(picture_.size(), frame), shownPart_))
                                .scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32));
    // A failed copy or scale leaves a picture of another size, which is caught here.
    if (prepared_.size() != frame)
        return "onion skin: the last picture could not be scaled to the frame";
    return std::nullopt;
}

} // namespace aids
