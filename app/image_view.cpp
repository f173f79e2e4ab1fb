#include "image_view.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    scaledCurrent_ = false;
    update();
}

void ImageView::setStretch(bool stretch) {
    stretch_ = stretch;
    scaledCurrent_ = false;
    update();
}

QRect ImageView::targetRect() const {
    if (stretch_)
        return rect();
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    return target;
}

// The picture smoothly scaled to the size it is shown at, made once per picture and size
// into a buffer that is reused, so that repaints only copy it.
const QImage& ImageView::scaledTo(QSize size) {
    if (scaledCurrent_ && scaled_.size() == size)
        return scaled_;
    if (scaled_.size() != size || scaled_.format() != QImage::Format_RGB32)
        scaled_ = QImage(size, QImage::Format_RGB32);
    QPainter painter(&scaled_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(0, 0), size), image_);
    scaledCurrent_ = true;
    return scaled_;
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    const QRect target = targetRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    if (target.size() == image_.size())
        painter.drawImage(target.topLeft(), image_);
    else
        painter.drawImage(target.topLeft(), scaledTo(target.size()));
}
