/*
 * Draws the three planes in scene pixels on a ViewCanvas, scaling every colour per channel by
 * percentages chosen from the white balance. The background is a sky and ground gradient split at
 * a horizon, with a sun and trees. The product is a framed box whose label's title, fine print and
 * bar code take their places from labelRegion and finePrintRegion. The fine print is spaced by the
 * same constants, so the region that scene_layout reports matches what is drawn. The subject is
 * three concentric discs.
 */
#include "scene_planes.h"

#include "sim_media/scene_layout.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace sim_media {
namespace {

// The horizon is a share of the scene's height; sky lies above it and ground below.
constexpr double kHorizon = 0.62;

// The product's label, in heights of the frame.
constexpr double kTitleGlyph = 0.0055;
constexpr double kBarModule = 0.0018;
constexpr std::string_view kTitle = "SAMPLE";
constexpr std::string_view kBarCode =
    "1011000101101110010100111010110001011010011101001101011100101";

uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

Rgb tinted(Rgb colour, Tint tint) {
    // These are integer percentages. For example, 240 × 104 / 100 gives 249, while 250 × 116 / 100
    // = 290 is clamped to 255.
    return {clampByte(colour.r * tint.red / 100), clampByte(colour.g * tint.green / 100),
            clampByte(colour.b * tint.blue / 100)};
}

Rgb mix(Rgb from, Rgb to, double amount) {
    auto blend = [amount](uint8_t a, uint8_t b) {
        // An amount of 0 gives from and 1 gives to; values in between are truncated.
        return clampByte(static_cast<int>(a + (b - a) * amount));
    };
    return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b)};
}

// The label on the product's front: a title, lines of fine print and a bar code.
void drawLabel(ViewCanvas& canvas, Tint tint) {
    const double width = canvas.sceneWidth();
    const double height = canvas.sceneHeight();
    const double aspect = width / height;
    const FrameRegion label = labelRegion(aspect);
    const double left = label.x * width;
    const double top = label.y * height;
    const double labelWidth = label.width * width;
    const double labelHeight = label.height * height;
    const Rgb paper = tinted({240, 238, 228}, tint);
    const Rgb ink = tinted({25, 25, 30}, tint);
    canvas.fillRect(left, top, labelWidth, labelHeight, paper);
    // A red strip over the top 5% of the label, drawn on top of the paper.
    canvas.fillRect(left, top, labelWidth, labelHeight * 0.05, tinted({200, 40, 40}, tint));
    double titleGlyph = kTitleGlyph * height;
    // Six font pixels per character, as in scene_layout's kCellWidth. "SAMPLE" spans 35 font
    // pixels and is centred on the label.
    double titleWidth = (static_cast<double>(kTitle.size()) * 6 - 1) * titleGlyph;
    canvas.drawText(left + (labelWidth - titleWidth) / 2, top + labelHeight * 0.1, titleGlyph,
                    kTitle, ink, paper);
    const FrameRegion finePrint = finePrintRegion(aspect);
    const double fineGlyph = kFinePrintGlyph * height;
    std::span<const std::string_view> lines = finePrintLines();
    // The paper colour is passed so that drawText can blend ink and paper when the print is too
    // fine for the view.
    for (size_t line = 0; line < lines.size(); ++line)
        canvas.drawText(finePrint.x * width,
                        finePrint.y * height +
                            static_cast<double>(line) * kFinePrintPitch * fineGlyph,
                        fineGlyph, lines[line], ink, paper);
    double module = kBarModule * height;
    // The bar code is centred on the label. Each '1' is one module-wide bar of ink; any other
    // character leaves paper showing.
    double barsLeft = left + (labelWidth - module * static_cast<double>(kBarCode.size())) / 2;
    for (size_t bar = 0; bar < kBarCode.size(); ++bar) {
        if (kBarCode[bar] == '1')
            canvas.fillRect(barsLeft + static_cast<double>(bar) * module, top + labelHeight * 0.7,
                            module, labelHeight * 0.22, ink);
    }
}

} // namespace

Tint tintFor(int whiteBalance) {
    // Red, green and blue percentages; an unknown value gives 100 on each channel, leaving colours
    // unchanged.
    switch (whiteBalance) {
    case kTintDaylight:
        return {104, 100, 94};
    case kTintCloudy:
        return {110, 100, 88};
    case kTintTungsten:
        return {78, 95, 128};
    case kTintFluorescent:
        return {94, 110, 100};
    case kTintFlash:
        return {103, 100, 96};
    case kTintWhitePaper:
        return {97, 100, 104};
    case kTintShade:
        return {116, 100, 84};
    case kTintColourTemperature:
        return {100, 96, 106};
    default:
        return {100, 100, 100};
    }
}

void drawBackground(ViewCanvas& canvas, const SceneStyle& style, Tint tint) {
    const double width = canvas.sceneWidth();
    const double height = canvas.sceneHeight();
    const double horizon = height * kHorizon;
    canvas.fillRows(0, horizon, [&](double y) {
        // The callback receives the scene y of each output row. The colour goes from skyTop at y 0
        // to skyHorizon at the horizon.
        return tinted(mix(style.skyTop, style.skyHorizon, y / horizon), tint);
    });
    canvas.fillRows(horizon, height, [&](double y) {
        return tinted(
            mix(style.groundHorizon, style.groundBottom, (y - horizon) / (height - horizon)), tint);
    });
    canvas.fillCircle(width * 4 / 5, height / 6, height / 12, tinted(style.sun, tint));
    // The trunk is kept at least 2 scene pixels wide so it stays visible in narrow frames.
    double trunkWidth = std::max(width / 80, 2.0);
    for (int tree = 1; tree <= style.trees; ++tree) {
        // Trees are spaced evenly: three trees stand at 1/4, 1/2 and 3/4 of the width. A count of
        // zero or less draws none.
        double x = width * tree / (style.trees + 1);
        double top = horizon - height / 10;
        // The trunk reaches height/40 below the horizon, and the crown is centred on its top.
        canvas.fillRect(x - trunkWidth / 2, top, trunkWidth, horizon - top + height / 40,
                        tinted({90, 60, 30}, tint));
        canvas.fillCircle(x, top, height / 22, tinted({30, 100, 40}, tint));
    }
}

void drawProduct(ViewCanvas& canvas, Tint tint) {
    const double width = canvas.sceneWidth();
    const double height = canvas.sceneHeight();
    FrameRegion front = productRegion(width / height);
    double left = front.x * width;
    double top = front.y * height;
    double boxWidth = front.width * width;
    double boxHeight = front.height * height;
    double edge = height * 0.004;
    // A dark box with a lighter box inset by edge leaves a dark border. The label is drawn after
    // both so it sits on top.
    canvas.fillRect(left, top, boxWidth, boxHeight, tinted({90, 60, 30}, tint));
    canvas.fillRect(left + edge, top + edge, boxWidth - 2 * edge, boxHeight - 2 * edge,
                    tinted({196, 150, 92}, tint));
    drawLabel(canvas, tint);
}

void drawSubject(ViewCanvas& canvas, const SceneStyle& style, Tint tint, double centreX,
                 double centreY) {
    // The radius is the one subjectAt gives at phase 0, at least 2 scene pixels. The discs go from
    // largest to smallest so each shows inside the last.
    double radius = std::max(subjectAt(0).radius * canvas.sceneHeight(), 2.0);
    canvas.fillCircle(centreX, centreY, radius, tinted(style.subjectRing, tint));
    canvas.fillCircle(centreX, centreY, radius * 2 / 3, tinted({250, 250, 245}, tint));
    canvas.fillCircle(centreX, centreY, radius / 3, tinted({20, 20, 20}, tint));
}

} // namespace sim_media
