// The three planes of the scene, each drawn sharp through a view: the landscape behind
// everything, the product standing in front of it, and the subject nearest to the camera.
// Colours are tinted by the white balance of a still picture.
#pragma once

#include "sim_media/scene_renderer.h"
#include "view_canvas.h"

namespace sim_media {

struct Tint {
    int red;
    int green;
    int blue; // percent
};
Tint tintFor(int whiteBalance);

// Sky, sun, ground and a row of trees, over the whole target.
void drawBackground(ViewCanvas& canvas, const SceneStyle& style, Tint tint);
// A box with a label: a title, lines of fine print and a bar code.
void drawProduct(ViewCanvas& canvas, Tint tint);
// The subject's rings, centred on the scene point.
void drawSubject(ViewCanvas& canvas, const SceneStyle& style, Tint tint, double centreX,
                 double centreY);

} // namespace sim_media
