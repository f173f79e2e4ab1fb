// Pictures whose pixels start on a cache line and whose rows are a whole number of cache lines
// long: the row loops then read and write whole lines with their widest vector instructions,
// where rows starting anywhere else would split every access across two lines.
#pragma once

#include <QImage>
#include <QSize>

namespace aids {

constexpr int kCacheLine = 64;

// A 32-bit picture (Format_RGB32 or Format_ARGB32) of that size so laid out, its pixels not
// filled; a null picture when the memory cannot be had. Copies share the pixels, which are given
// back with the last of them.
QImage alignedImage(QSize size, QImage::Format format = QImage::Format_RGB32);

// A 32-bit picture's pixels in a picture so laid out; a null picture when the memory cannot
// be had.
QImage alignedCopy(const QImage& picture);

} // namespace aids
