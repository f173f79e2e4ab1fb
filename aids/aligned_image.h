// Pictures whose rows are a whole number of cache lines long and start at the same place in
// their cache line: the row loops then read and write every row alike with their widest vector
// instructions.
#pragma once

#include <QImage>
#include <QSize>

namespace aids {

constexpr int kCacheLine = 64;

// Where to start the rows of a picture that a JPEG decoder writes and the next step reads at
// once, in bytes past a cache line: libjpeg-turbo writes rows that start on a 32-byte boundary
// with non-temporal stores, which bypass the cache and would leave the next step to fetch each
// row from memory.
constexpr int kDecodedRowOffset = 16;

// A 32-bit picture (Format_RGB32 or Format_ARGB32) of that size so laid out, its rows starting
// rowOffset bytes (below kCacheLine) past a cache line, its pixels not filled; a null picture
// when the memory cannot be had. Copies share the pixels, which are given back with the last of
// them.
QImage alignedImage(QSize size, QImage::Format format = QImage::Format_RGB32, int rowOffset = 0);

// A 32-bit picture's pixels in a picture so laid out (rows on a cache line); a null picture
// when the memory cannot be had.
QImage alignedCopy(const QImage& picture);

} // namespace aids
