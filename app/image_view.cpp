#include "image_view.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    scaledCurrent_ = false;
    updateOpaque();
    update();
}

void ImageView::setStretch(bool stretch) {
    stretch_ = stretch;
    scaledCurrent_ = false;
    updateOpaque();
    update();
}

void ImageView::resizeEvent(QResizeEvent*) {
    updateOpaque();
}

// A picture that covers the whole control hides what lies under it, which then need not be
// painted first; otherwise the window's background shows around it.
void ImageView::updateOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, !image_.isNull() && targetRect() == rect());
}

QRect ImageView::targetRect() const {
    if (stretch_)
        return rect();
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    return target;
}

// The picture smoothly scaled to the device pixels of the size it is shown at, made once per
// picture and size into a buffer that is reused, so that repaints only copy it.
const QImage& ImageView::scaledTo(QSize size) {
    const qreal pixelRatio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    if (scaledCurrent_ && scaled_.size() == pixels && scaled_.devicePixelRatio() == pixelRatio)
        return scaled_;
    if (scaled_.size() != pixels || scaled_.format() != QImage::Format_RGB32)
        scaled_ = QImage(pixels, QImage::Format_RGB32);
    scaled_.setDevicePixelRatio(1);
    {
        QPainter painter(&scaled_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(QPoint(0, 0), pixels), image_);
    }
    scaled_.setDevicePixelRatio(pixelRatio);
    scaledCurrent_ = true;
    return scaled_;
}

// A picture made for the size it is shown at is drawn as it is, pixel for pixel.
void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    const QRect target = targetRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    if (QSizeF(target.size()) == image_.deviceIndependentSize())
        painter.drawImage(target.topLeft(), image_);
    else
        painter.drawImage(target.topLeft(), scaledTo(target.size()));
}
