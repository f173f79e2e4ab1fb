#include "live_view_renderer.h"

#include "live_view_af_frame.h"
#include "live_view_outline.h"
#include "reason_text.h"

#include <algorithm>
#include <cmath>

namespace {

using control::LiveViewFrame;

QRect spaceRect(const SpaceRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

// A region of the AF space in the pixels of a frame of that size.
QRect inFramePixels(QRect region, QSize space, QSize frame) {
    const double across = double(frame.width()) / space.width();
    const double down = double(frame.height()) / space.height();
    const QRectF scaled(region.x() * across, region.y() * down, region.width() * across,
                        region.height() * down);
    return scaled.toRect().intersected(QRect(QPoint(0, 0), frame));
}

// The region's share of the AF space, in fractions of its width and height.
QRectF partOfSpace(QRect region, QSize space) {
    return QRectF(double(region.x()) / space.width(), double(region.y()) / space.height(),
                  double(region.width()) / space.width(), double(region.height()) / space.height());
}

// The frame's stated size differs from the size it decoded at.
std::optional<std::string> sizeMismatch(const LiveViewFrame& frame, QSize decoded) {
    const QSize stated(frame.lens.frameWidth, frame.lens.frameHeight);
    if (stated.isEmpty() || stated == decoded)
        return std::nullopt;
    return "live-view aids: frame " + aids::sizeText(decoded) + " does not match its header's " +
           aids::sizeText(stated);
}

} // namespace

QImage LiveViewRenderer::render(const LiveViewFrame& frame, QSizeF view, qreal pixelRatio,
                                QPoint centre) {
    std::vector<std::string> skipped;
    const QSize pixels = (view * pixelRatio).toSize();
    const QSize space = afSpaceOf(frame);
    const std::optional<QRect> magnified = magnifiedRegion(frame, skipped);
    const QRect shown = magnified.value_or(QRect(QPoint(0, 0), space));
    aids_.onionSkin().setShownPart(space.isEmpty() ? QRectF(0, 0, 1, 1)
                                                   : partOfSpace(shown, space));
    AidsPass pass{frame, skipped};
    // Two pointers: held by the function object itself, not allocated.
    const LiveViewDecoder::RowsReady aidRows = [this, &pass](QImage& picture, int rows) {
        followRows(pass, picture, rows);
    };
    QImage& picture = decoded(frame, pixels, aidRows, skipped);
    picture.setDevicePixelRatio(1);
    lastSpace_ = space;
    lastAfFrame_ = afFrameInSpace(frame);
    lastShown_ = shown;
    if (pass.running) {
        const std::vector<std::string> reasons = aids_.finish();
        skipped.insert(skipped.end(), reasons.begin(), reasons.end());
    }
    const aids::Checked<std::optional<QRectF>> outline =
        afOutlineOn(frame, ShownPicture{view, picture.size(), centre, magnified});
    if (!outline)
        skipped.push_back(*outline.reason());
    else if (*outline)
        drawAfOutline(picture, **outline, frame.inFocus);
    skipLog_.frameDone(skipped);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

// Decoded at the device pixels, the aids following its rows, or cropped from the whole frame
// while magnified digitally.
QImage& LiveViewRenderer::decoded(const LiveViewFrame& frame, QSize pixels,
                                  const LiveViewDecoder::RowsReady& aidRows,
                                  std::vector<std::string>& skipped) {
    if (!magnifier_.digital())
        return decoder_.decode(frame.bytes, frame.length, pixels, &fullSize_, aidRows);
    QImage& picture = digitallyMagnified(frame, pixels, skipped);
    aidRows(picture, picture.height());
    return picture;
}

QImage& LiveViewRenderer::digitallyMagnified(const LiveViewFrame& frame, QSize pixels,
                                             std::vector<std::string>& skipped) {
    const QImage& whole = decoder_.decodeWhole(frame.bytes, frame.length, &fullSize_);
    QImage& picture = decoder_.freePicture(pixels);
    const QRect region = inFramePixels(magnifier_.region(), magnifier_.space(), whole.size());
    const aids::Checked<aids::ReadOnlyPixels> from = aids::framePixels(whole);
    const aids::Checked<aids::FramePixels> to = aids::framePixels(picture);
    const aids::SkipReason why = !from ? "digital crop: " + *from.reason()
                                 : !to ? "digital crop: view " + *to.reason()
                                       : crop_.cropInto(*from, region, *to);
    if (!why)
        return picture;
    skipped.push_back(*why);
    return decoder_.decode(frame.bytes, frame.length, pixels);
}

// The region of the AF space the picture shows while magnified: the digital crop's, or the
// region the camera reports when it is a part of the space. A region that does not lie in the
// space is skipped: the picture counts as the whole frame.
std::optional<QRect> LiveViewRenderer::magnifiedRegion(const LiveViewFrame& frame,
                                                       std::vector<std::string>& skipped) const {
    if (magnifier_.digital())
        return magnifier_.region();
    const QRect shown = spaceRect(frame.lens.shown);
    const QSize space = afSpaceOf(frame);
    if (shown.isEmpty() || shown == QRect(QPoint(0, 0), space))
        return std::nullopt;
    if (aids::SkipReason why = aids::whyRegionUnusable(space, shown)) {
        skipped.push_back(*why);
        return std::nullopt;
    }
    return shown;
}

// The aids' pass follows the picture's rows as they are decoded, started with the first.
void LiveViewRenderer::followRows(AidsPass& pass, QImage& picture, int rows) {
    if (!pass.started) {
        pass.started = true;
        pass.running = startAids(picture, pass.frame, pass.skipped);
    }
    if (pass.running)
        aids_.rowsReady(rows);
}

// Starts the aids' pass over the picture, whose rows need not be final yet; false when the
// aids are skipped for the frame.
bool LiveViewRenderer::startAids(QImage& picture, const LiveViewFrame& frame,
                                 std::vector<std::string>& skipped) {
    if (std::optional<std::string> mismatch = sizeMismatch(frame, fullSize_)) {
        skipped.push_back(*mismatch);
        return false;
    }
    const aids::Checked<aids::FramePixels> pixels = aids::framePixels(picture);
    if (!pixels) {
        skipped.push_back("live-view aids: " + *pixels.reason());
        return false;
    }
    const std::vector<std::string> reasons = aids_.start(*pixels);
    skipped.insert(skipped.end(), reasons.begin(), reasons.end());
    return true;
}

aids::Checked<QPoint> LiveViewRenderer::spacePointAt(QPointF at, QSizeF view) const {
    if (lastSpace_.isEmpty())
        return aids::Checked<QPoint>::skipped("AF point: the camera gives no AF space");
    if (aids::SkipReason why = aids::whyRegionUnusable(lastSpace_, lastShown_))
        return aids::Checked<QPoint>::skipped("AF point: " + *why);
    if (!QRectF(QPointF(0, 0), view).contains(at))
        return aids::Checked<QPoint>::skipped("AF point: " + aids::pointText(at) +
                                              " lies outside the picture");
    const double x = lastShown_.x() + at.x() * lastShown_.width() / view.width();
    const double y = lastShown_.y() + at.y() * lastShown_.height() / view.height();
    return QPoint(std::clamp(static_cast<int>(std::floor(x)), 0, lastSpace_.width() - 1),
                  std::clamp(static_cast<int>(std::floor(y)), 0, lastSpace_.height() - 1));
}
