// How the "Live View" window turns a camera's frame into the picture it shows: the frame decoded
// at the view's device pixels (or, magnified on a camera without a zoom of its own, the region
// cropped from the whole frame and scaled up), the aids drawn over those pixels in one pass
// that follows the rows as they are decoded, and the camera's AF outline on top. Aids that
// cannot work on a frame are skipped for it with a debug line. It keeps what the last frame
// told of the camera's view, to place the AF point and the magnified region. UI thread only.
#pragma once

#include "aid_skip_log.h"
#include "control/live_view_frame.h"
#include "digital_crop.h"
#include "live_view_aids.h"
#include "live_view_decoder.h"
#include "live_view_magnifier.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>
#include <string>
#include <vector>

class LiveViewRenderer {
  public:
    aids::LiveViewAids& aids() { return aids_; }
    LiveViewMagnifier& magnifier() { return magnifier_; }

    // The picture for a view of that size (in its units) at that device pixel ratio, whose
    // centre in whole units is `centre`. Raises ImageDecodeError when the frame does not decode.
    QImage render(const control::LiveViewFrame& frame, QSizeF view, qreal pixelRatio,
                  QPoint centre);

    // What the last frame rendered told: the camera's AF space (empty when it gave none) and its
    // AF frame in that space (empty when none).
    QSize lastSpace() const { return lastSpace_; }
    QRectF lastAfFrame() const { return lastAfFrame_; }

    // The point of the AF space under a point of the view (in its units), as the last frame
    // showed it; skipped with the reason when it cannot be placed.
    aids::Checked<QPoint> spacePointAt(QPointF at, QSizeF view) const;

  private:
    // The aids' pass over the frame being rendered.
    struct AidsPass {
        const control::LiveViewFrame& frame;
        std::vector<std::string>& skipped;
        bool started = false;
        bool running = false;
    };

    QImage& decoded(const control::LiveViewFrame& frame, QSize pixels,
                    const LiveViewDecoder::RowsReady& aidRows, std::vector<std::string>& skipped);
    QImage& digitallyMagnified(const control::LiveViewFrame& frame, QSize pixels,
                               std::vector<std::string>& skipped);
    std::optional<QRect> magnifiedRegion(const control::LiveViewFrame& frame,
                                         std::vector<std::string>& skipped) const;
    void followRows(AidsPass& pass, QImage& picture, int rows);
    bool startAids(QImage& picture, const control::LiveViewFrame& frame,
                   std::vector<std::string>& skipped);

    LiveViewDecoder decoder_;
    aids::LiveViewAids aids_;
    aids::DigitalCrop crop_;
    LiveViewMagnifier magnifier_;
    AidSkipLog skipLog_;
    QSize fullSize_;
    QSize lastSpace_;
    QRectF lastAfFrame_;
    // The region of the AF space the last picture showed (the whole space at 1x).
    QRect lastShown_;
};
