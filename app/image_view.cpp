#include "image_view.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ImageView::setStretch(bool stretch) {
    stretch_ = stretch;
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

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(targetRect(), image_);
}
