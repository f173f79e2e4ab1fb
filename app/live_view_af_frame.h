// Where the camera's AF frame goes on a shown live-view picture. At 1x it is drawn where it has
// always been drawn: a Kestrel camera's AF frame in focus or, while nothing is in focus, the AF
// point it reports; a Heron camera's AF area around the centre its frame header gives (the
// control's centre when the header gives none inside the AF space). Magnified, the AF frame is
// mapped from the AF space through the region the picture shows.
#pragma once

#include "control/live_view_frame.h"
#include "skip_reason.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>

struct ShownPicture {
    QSizeF view;   // the control, in its units
    QSize pixels;  // the picture drawn on
    QPoint centre; // the control's centre in whole units
    // The region of the AF space the picture shows, when magnified.
    std::optional<QRect> magnified;
};

// The camera's AF frame in its AF space; empty when the frame gives none.
QRectF afFrameInSpace(const control::LiveViewFrame& frame);

// The AF space as the frame gives it; empty when it gives none.
QSize afSpaceOf(const control::LiveViewFrame& frame);

// The outline in the picture's pixels, or nothing to draw; skipped with the reason when a
// magnified picture's region or AF frame cannot be mapped.
aids::Checked<std::optional<QRectF>> afOutlineOn(const control::LiveViewFrame& frame,
                                                 const ShownPicture& shown);
