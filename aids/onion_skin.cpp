#include "onion_skin.h"

#include <algorithm>

namespace aids {

namespace {

// The largest part of a picture of size `picture` around its centre with the proportions of
// `frame`.
QRect centredCut(QSize picture, QSize frame) {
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

} // namespace

void OnionSkin::setPicture(const QImage& picture) {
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
    if (prepared_.size() == frame)
        return std::nullopt;
    prepared_ = picture_.copy(centredCut(picture_.size(), frame))
                    .scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    if (prepared_.size() != frame)
        return "onion skin: the last picture could not be scaled to the frame";
    return std::nullopt;
}

} // namespace aids
