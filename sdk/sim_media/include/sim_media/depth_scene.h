// The scene of one camera make at one output size through one view (the whole frame or a
// live-view zoom region), with depth: its planes are drawn sharp once, then blurred for a lens
// position by as much as each plane lies off focus, so that a picture is sharpest where the
// lens is focused. Frames put the moving subject in place over the focused planes; the blur
// for a lens position is kept until a frame asks for another. One thread only.
#pragma once

#include "sim_media/lens.h"
#include "sim_media/rgb_image.h"
#include "sim_media/rgba_layer.h"
#include "sim_media/scene_layout.h"
#include "sim_media/scene_renderer.h"

#include <optional>

namespace sim_media {

class DepthScene {
  public:
    // The largest blur radius in output pixels.
    static constexpr double kLargestBlur = 96;

    DepthScene(int width, int height, const SceneStyle& style, int whiteBalance,
               const FrameRegion& view);

    int width() const { return background_.width(); }
    int height() const { return background_.height(); }
    const FrameRegion& view() const { return view_; }
    const SceneStyle& style() const { return style_; }

    // Blur radius in output pixels of a plane with the lens at that position: it grows with
    // the distance between the lens position and the plane's sharp position, and with the zoom.
    double blurRadius(ScenePlane plane, int lensPosition) const;

    // The scene with the lens at that position and the subject at the phase of its loop
    // (0 to 1).
    RgbImage frame(int lensPosition, double phase);

  private:
    // Blurs the planes for the lens position, unless they are blurred for it already.
    void focus(int lensPosition);
    // Whether the product's front covers the output even inset by that many pixels.
    bool productCovers(int inset) const;

    SceneStyle style_;
    FrameRegion view_;
    RgbImage background_;
    FrameRegion productInOutput_; // in output pixels
    RgbaLayer product_;
    RgbaLayer subject_; // centred on the output's origin
    std::optional<int> focusedLens_;
    RgbImage focusedStill_; // background and product
    RgbaLayer focusedProduct_;
    RgbaLayer focusedSubject_;
};

} // namespace sim_media
