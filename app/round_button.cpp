/*
 * Paints the button itself and narrows its clickable area to the same ellipse, so a press in a
 * corner of the widget's rectangle does not count.
 */
#include "round_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kRimColour(0xD3, 0xD3, 0xD3);

} // namespace

RoundButton::RoundButton(QWidget* parent) : QPushButton(parent) {}

void RoundButton::setBackgroundFill(const QColor& fill) {
    ownFill_ = fill;
    update();
}

void RoundButton::setStyleFill(const QColor& fill) {
    styleFill_ = fill;
    update();
}

bool RoundButton::hitButton(const QPoint& pos) const {
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(rect()));
    return ellipse.contains(pos);
}

void RoundButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ellipse is inset by one pixel so the 1-pixel antialiased rim is not clipped at the
    // widget's edge.
    const QRectF background = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(kRimColour, 1.0));
    painter.setBrush(backgroundFill());
    painter.drawEllipse(background);
    if (isDown()) {
        // The glow is transparent out to 60% of the radius and rises to a translucent white at the
        // rim.
        QRadialGradient glow(background.center(), background.width() / 2);
        glow.setColorAt(0.6, QColor(255, 255, 255, 0));
        glow.setColorAt(1.0, QColor(255, 255, 255, 150));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(background);
    }
    // The glyph is an 8 by 8 dot, centred across, 12 pixels below the top; the text is moved down
    // 16 pixels to clear it.
    const QRectF glyph(background.center().x() - 4, background.top() + 12, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(glyph);
    painter.setPen(Qt::white);
    painter.drawText(background.adjusted(0, 16, 0, 0), Qt::AlignCenter, text());
}
