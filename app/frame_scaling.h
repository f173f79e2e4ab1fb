// A live-view frame scaled to the display's device pixels with bilinear filtering, each pixel
// taken between the four frame pixels around its centre: as sharp as QPainter's smooth
// drawing for the small steps between a camera frame and the display. On x86-64 processors
// with SSSE3 it is computed with vector instructions at a good deal less cost than QPainter's;
// elsewhere, for frames with an alpha channel and for frames or displays of a few pixels,
// QPainter draws it.
#pragma once

#include <QImage>
#include <QSize>

// The 32-bit frame (Format_RGB32 or Format_ARGB32) scaled to that size, in Format_RGB32 and
// opaque.
QImage scaledBilinear(const QImage& frame, QSize size);
