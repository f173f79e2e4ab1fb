// Small synthetic frames for the aids' tests, and ways to compare them.
#pragma once

#include "frame_pixels.h"

#include <QImage>
#include <QPoint>
#include <vector>

QRgb grey(int value);

QImage solidFrame(int width, int height, QRgb colour);

// Squares of `side` pixels, alternately `dark` and `light` grey.
QImage checkerFrame(int width, int height, int side, int dark, int light);

// Upright bands of `side` pixels, alternately `dark` and `light` grey.
QImage bandsFrame(int width, int height, int side, int dark, int light);

// A grey frame blurred with a box of (2 * radius + 1) pixels a side, twice (edges repeated).
QImage blurred(const QImage& frame, int radius);

// The writable pixels of a frame that the tests know to be 32-bit.
aids::FramePixels pixelsOf(QImage& frame);

// The positions where two frames of one size differ.
std::vector<QPoint> differences(const QImage& before, const QImage& after);
