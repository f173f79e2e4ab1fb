#include "sim_media/depth_scene.h"

#include "box_blur.h"
#include "scene_planes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sim_media {
namespace {

// Blur radius per lens step off focus, as a share of the output's width at zoom 1.
constexpr double kBlurPerLensStep = 0.04 / 1024;
// Room around the product's layer beyond the output, so its blur fades in from outside.
constexpr int kOutsideMargin = static_cast<int>(DepthScene::kLargestBlur) + 2;
// Places along the subject's loop looked at to tell whether a view ever shows it; a multiple
// of the live-view loop's length and of the still pictures' places.
constexpr int kSubjectPlaces = 360;

// The product's front in output pixels.
FrameRegion productInOutput(const ViewTransform& transform) {
    FrameRegion front = productRegion(transform.sceneWidth / transform.sceneHeight);
    double left = transform.outputX(front.x * transform.sceneWidth);
    double top = transform.outputY(front.y * transform.sceneHeight);
    return FrameRegion{left, top,
                       transform.outputX((front.x + front.width) * transform.sceneWidth) - left,
                       transform.outputY((front.y + front.height) * transform.sceneHeight) - top};
}

// The layer of the part of the product's front that the output (and a margin) shows.
RgbaLayer productLayer(const FrameRegion& front, int width, int height) {
    int fromX = std::max(static_cast<int>(std::floor(front.x)), -kOutsideMargin);
    int fromY = std::max(static_cast<int>(std::floor(front.y)), -kOutsideMargin);
    int toX = std::min(static_cast<int>(std::ceil(front.x + front.width)), width + kOutsideMargin);
    int toY =
        std::min(static_cast<int>(std::ceil(front.y + front.height)), height + kOutsideMargin);
    if (fromX >= toX || fromY >= toY)
        return RgbaLayer(0, 0, 1, 1);
    return RgbaLayer(fromX, fromY, toX - fromX, toY - fromY);
}

// The subject's reach from its centre in output pixels.
int subjectReach(const ViewTransform& transform) {
    double radius = std::max(subjectAt(0).radius * transform.sceneHeight, 2.0);
    return static_cast<int>(std::ceil(radius * std::max(transform.scaleX, transform.scaleY))) + 1;
}

// Whether the subject, blurred as much as it can be, shows in the output somewhere along its
// loop (a zoomed view may never see it).
bool subjectCanShow(const ViewTransform& transform, int width, int height) {
    const double reach = subjectReach(transform) + DepthScene::kLargestBlur + 2;
    for (int place = 0; place < kSubjectPlaces; ++place) {
        SubjectPlacement subject = subjectAt(place / double(kSubjectPlaces));
        double x = transform.outputX(subject.x * transform.sceneWidth);
        double y = transform.outputY(subject.y * transform.sceneHeight);
        if (x + reach > 0 && x - reach < width && y + reach > 0 && y - reach < height)
            return true;
    }
    return false;
}

// The subject drawn with its centre on the output's origin.
RgbaLayer subjectLayer(const ViewTransform& transform, const SceneStyle& style, Tint tint) {
    int reach = subjectReach(transform);
    RgbaLayer layer(-reach, -reach, 2 * reach, 2 * reach);
    LayerTarget target(layer);
    ViewCanvas canvas(target, transform);
    drawSubject(canvas, style, tint, transform.offsetX, transform.offsetY);
    return layer;
}

// Pixels reached by a blur of that radius beyond the pixels blurred.
int blurReach(double radius) {
    return static_cast<int>(std::ceil(radius)) + 1;
}

// The layer blurred into result, as far as the blur reaches into the box [left, right) x
// [top, bottom) of the output.
void blur(const RgbaLayer& layer, double radius, int left, int top, int right, int bottom,
          RgbaLayer& result) {
    const int reach = blurReach(radius);
    int fromX = std::max(layer.left(), left) - reach;
    int fromY = std::max(layer.top(), top) - reach;
    int toX = std::min(layer.left() + layer.width(), right) + reach;
    int toY = std::min(layer.top() + layer.height(), bottom) + reach;
    if (fromX >= toX || fromY >= toY) {
        result.takeArea(layer, fromX, fromY, 1, 1);
        return;
    }
    result.takeArea(layer, fromX, fromY, toX - fromX, toY - fromY);
    boxBlur(result.data(), result.width(), result.height(), RgbaLayer::kChannels, radius);
}

void blurWhole(const RgbaLayer& layer, double radius, RgbaLayer& result) {
    blur(layer, radius, layer.left(), layer.top(), layer.left() + layer.width(),
         layer.top() + layer.height(), result);
}

} // namespace

DepthScene::DepthScene(int width, int height, const SceneStyle& style, int whiteBalance,
                       const FrameRegion& view)
    : style_(style), view_(view), background_(width, height),
      productInOutput_(
          productInOutput(ViewTransform(background_.width(), background_.height(), view))),
      product_(productLayer(productInOutput_, background_.width(), background_.height())),
      subject_(0, 0, 1, 1), focusedStill_(1, 1), focusedProduct_(0, 0, 1, 1),
      focusedSubject_(0, 0, 1, 1) {
    ViewTransform transform(background_.width(), background_.height(), view);
    Tint tint = tintFor(whiteBalance);
    ImageTarget backgroundTarget(background_);
    ViewCanvas backgroundCanvas(backgroundTarget, transform);
    drawBackground(backgroundCanvas, style_, tint);
    LayerTarget productTarget(product_);
    ViewCanvas productCanvas(productTarget, transform);
    drawProduct(productCanvas, tint);
    if (subjectCanShow(transform, width, height))
        subject_ = subjectLayer(transform, style_, tint);
}

double DepthScene::blurRadius(ScenePlane plane, int lensPosition) const {
    double zoom = 1 / std::max(view_.width, 1e-6);
    double offFocus = std::abs(lensPosition - sharpLensPosition(plane));
    return std::min(offFocus * kBlurPerLensStep * width() * zoom, kLargestBlur);
}

// The landscape is blurred unless the product, blurred too, covers the whole output (a
// zoomed view of it).
void DepthScene::focus(int lensPosition) {
    if (focusedLens_ == lensPosition)
        return;
    const double productBlur = blurRadius(ScenePlane::Product, lensPosition);
    focusedStill_ = background_;
    if (!productCovers(blurReach(productBlur)))
        boxBlur(focusedStill_.row(0), width(), height(), 3,
                blurRadius(ScenePlane::Background, lensPosition));
    blur(product_, productBlur, 0, 0, width(), height(), focusedProduct_);
    focusedProduct_.drawOver(focusedStill_);
    blurWhole(subject_, blurRadius(ScenePlane::Subject, lensPosition), focusedSubject_);
    focusedLens_ = lensPosition;
}

bool DepthScene::productCovers(int inset) const {
    const FrameRegion& front = productInOutput_;
    return front.x + inset <= 0 && front.y + inset <= 0 &&
           front.x + front.width - inset >= width() && front.y + front.height - inset >= height();
}

RgbImage DepthScene::frame(int lensPosition, double phase) {
    focus(lensPosition);
    RgbImage image = focusedStill_;
    ViewTransform transform(width(), height(), view_);
    SubjectPlacement subject = subjectAt(phase);
    int x = static_cast<int>(std::lround(transform.outputX(subject.x * transform.sceneWidth)));
    int y = static_cast<int>(std::lround(transform.outputY(subject.y * transform.sceneHeight)));
    focusedSubject_.drawOver(image, x, y);
    return image;
}

} // namespace sim_media
