// A frame for the picture tests: hard edges and gradients in every channel, so that a
// misplaced or misweighted pixel shows.
#pragma once

#include <QImage>
#include <QSize>

inline QImage patternedFrame(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage frame(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.setPixel(
                x, y, qRgb((x * 37) ^ (y * 11), (x + 2 * y) & 0xFF, (x / 8 + y / 8) % 2 * 255));
    return frame;
}
