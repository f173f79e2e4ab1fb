// Where a window goes on the screen: at its wanted position wherever its frame fits the
// screen's available area, else moved left and up just enough to fit.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The frame's top-left corner: wanted when the frame fits there; otherwise moved left and up
// until it fits. A frame larger than the area starts at the area's left or top edge.
QPoint fitOnScreen(QPoint wanted, QSize frame, const QRect& available);

// True when the frame lies whole inside one of the areas (the screens' available areas).
bool fitsOneArea(const QRect& frame, const QList<QRect>& areas);
