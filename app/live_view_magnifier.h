// The magnifier of the "Live View" window: 1x, 5x or 10x and the region of the camera's AF
// space that it shows, on the camera's own live-view zoom or, where the camera has none, as a
// digital crop of the whole frame. UI thread only.
#pragma once

#include "magnifier.h"

#include <QRect>
#include <QRectF>
#include <QSize>

class LiveViewMagnifier {
  public:
    struct View {
        aids::Magnification magnification = aids::Magnification::One;
        // The region of the AF space shown (the whole space at 1x).
        QRect region;
    };

    aids::Magnification magnification() const { return view_.magnification; }
    bool magnified() const { return view_.magnification != aids::Magnification::One; }
    // Magnified by cropping the frame rather than by the camera's zoom.
    bool digital() const { return digital_; }
    const QRect& region() const { return view_.region; }
    const QSize& space() const { return space_; }

    // The next magnification (1x after 10x) around the AF frame, in an AF space of that size.
    aids::Checked<View> next(QSize space, QRectF afFrame) const;
    // The magnified region moved one step, inside the space.
    aids::Checked<QRect> moved(aids::RegionStep step) const;

    void show(const View& view, QSize space, bool digital);
    // Back to 1x.
    void reset();

  private:
    View view_;
    QSize space_;
    bool digital_ = false;
};
