/*
 * Records each widget's geometry and its parent's size when it is anchored. apply then adds the
 * parent's growth since that moment. A widget anchored only right or bottom is moved; one anchored
 * on both opposite sides is stretched.
 */
#include "anchor_layout.h"

void AnchorLayout::anchor(QWidget* widget, Qt::Edges edges, QSize parentSize) {
    entries_.push_back({widget, edges, widget->geometry(), parentSize});
}

void AnchorLayout::apply(QSize parentSize) const {
    for (const Entry& entry : entries_) {
        // For example, a parent grown from 800 to 900 wide moves a right-only widget 100 pixels
        // right.
        const int dw = parentSize.width() - entry.parentSize.width();
        const int dh = parentSize.height() - entry.parentSize.height();
        QRect geometry = entry.geometry;
        if (entry.edges & Qt::RightEdge) {
            if (entry.edges & Qt::LeftEdge)
                geometry.setWidth(geometry.width() + dw);
            else
                geometry.moveLeft(geometry.left() + dw);
        }
        if (entry.edges & Qt::BottomEdge) {
            if (entry.edges & Qt::TopEdge)
                geometry.setHeight(geometry.height() + dh);
            else
                geometry.moveTop(geometry.top() + dh);
        }
        entry.widget->setGeometry(geometry);
    }
}
