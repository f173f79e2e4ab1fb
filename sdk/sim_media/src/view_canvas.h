// Drawing the scene through a view. Shapes are given in scene pixels: the whole frame at 1x,
// as large as the output picture. The view (a region of the frame) fills the output, so a
// zoomed view draws its region again at full detail instead of enlarging pixels. A pixel is
// covered when its centre lies inside the shape.
#pragma once

#include "sim_media/lens.h"
#include "sim_media/rgb_image.h"
#include "sim_media/rgba_layer.h"

#include <functional>
#include <string_view>

namespace sim_media {

// Where a canvas paints: an opaque picture or a layer of one plane.
class PaintTarget {
  public:
    virtual ~PaintTarget() = default;
    // The target's place and size in the output picture.
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Opaque colour over pixels [from, to) of row y, in target coordinates, already clipped.
    virtual void fillSpan(int y, int from, int to, Rgb colour) = 0;
};

class ImageTarget final : public PaintTarget {
  public:
    explicit ImageTarget(RgbImage& image) : image_(image) {}
    int left() const override { return 0; }
    int top() const override { return 0; }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void fillSpan(int y, int from, int to, Rgb colour) override {
        image_.fillRect(from, y, to - from, 1, colour);
    }

  private:
    RgbImage& image_;
};

class LayerTarget final : public PaintTarget {
  public:
    explicit LayerTarget(RgbaLayer& layer) : layer_(layer) {}
    int left() const override { return layer_.left(); }
    int top() const override { return layer_.top(); }
    int width() const override { return layer_.width(); }
    int height() const override { return layer_.height(); }
    void fillSpan(int y, int from, int to, Rgb colour) override {
        layer_.fillSpan(y, from, to, colour);
    }

  private:
    RgbaLayer& layer_;
};

// The output position of scene points for an output of width x height showing the view.
struct ViewTransform {
    ViewTransform(int outputWidth, int outputHeight, const FrameRegion& view);

    double sceneWidth;
    double sceneHeight;
    double scaleX; // output pixels per scene pixel
    double scaleY;
    double offsetX; // scene position of the output's left edge
    double offsetY;

    double outputX(double sceneX) const { return (sceneX - offsetX) * scaleX; }
    double outputY(double sceneY) const { return (sceneY - offsetY) * scaleY; }
};

class ViewCanvas {
  public:
    ViewCanvas(PaintTarget& target, const ViewTransform& transform)
        : target_(target), transform_(transform) {}

    double sceneWidth() const { return transform_.sceneWidth; }
    double sceneHeight() const { return transform_.sceneHeight; }

    void fillRect(double x, double y, double width, double height, Rgb colour);
    void fillCircle(double centreX, double centreY, double radius, Rgb colour);
    // Every output row whose centre lies in scene rows [top, bottom), across the whole target,
    // in the colour for the scene row of its centre.
    void fillRows(double top, double bottom, const std::function<Rgb(double)>& colourAt);
    // One line of the bitmap font, each font pixel glyphPixel scene pixels square. Where a font
    // pixel would be smaller than an output pixel the line shows as a band of ink and paper
    // mixed, as a lens resolves print too fine for it.
    void drawText(double x, double y, double glyphPixel, std::string_view text, Rgb ink, Rgb paper);

  private:
    // The first pixel whose centre lies at or after the output position.
    static int firstCovered(double from);
    void fillOutputRect(double left, double top, double right, double bottom, Rgb colour);

    PaintTarget& target_;
    ViewTransform transform_;
};

} // namespace sim_media
