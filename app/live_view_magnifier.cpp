/*
 * Works out the magnifier's next view and its moved region with the aids helpers; show records the
 * accepted view and space, which next and moved then read, so a returned view takes effect only
 * once show is called.
 */
#include "live_view_magnifier.h"

#include "reason_text.h"

aids::Checked<LiveViewMagnifier::View> LiveViewMagnifier::next(QSize space, QRectF afFrame) const {
    if (space.isEmpty())
        return aids::Checked<View>::skipped("magnifier: the camera gives no AF space (" +
                                            aids::sizeText(space) + ")");
    const aids::Magnification magnification = aids::nextMagnification(view_.magnification);
    // At 1x the region is the whole space, so the AF frame is not used.
    if (magnification == aids::Magnification::One)
        return View{magnification, QRect(QPoint(0, 0), space)};
    const aids::Checked<QRect> region = aids::magnifiedRegion(space, afFrame, magnification);
    if (!region)
        return aids::Checked<View>::skipped(*region.reason());
    return View{magnification, *region};
}

aids::Checked<QRect> LiveViewMagnifier::moved(aids::RegionStep step) const {
    if (!magnified())
        return aids::Checked<QRect>::skipped("magnifier: not magnified");
    return aids::movedRegion(space_, view_.region, step);
}

void LiveViewMagnifier::show(const View& view, QSize space, bool digital) {
    view_ = view;
    space_ = space;
    // A 1x view never counts as digital, even when asked.
    digital_ = digital && magnified();
}

void LiveViewMagnifier::reset() {
    show(View{aids::Magnification::One, QRect(QPoint(0, 0), space_)}, space_, false);
}
