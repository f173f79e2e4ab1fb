// Keeps child widgets at fixed distances from the edges of their parent that they are
// anchored to, as the parent is resized (unanchored sides keep their size).
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class AnchorLayout {
  public:
    // Anchors to the top and left edges need no entry; pass the parent's current size.
    void anchor(QWidget* widget, Qt::Edges edges, QSize parentSize);
    void apply(QSize parentSize) const;

  private:
    struct Entry {
        QWidget* widget;
        Qt::Edges edges;
        QRect geometry;
        QSize parentSize;
    };
    std::vector<Entry> entries_;
};
