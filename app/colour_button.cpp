/*
 * Styles the button through its own style sheet: the chosen fill, black or white text by the
 * fill's lightness, and a darker fill while pressed.
 */
#include "colour_button.h"

namespace {

// Dark fills get white text, light ones black.
QColor textColourOn(const QColor& fill) {
    // For example, a fill of lightness 0.3 gets white text, and one of 0.5 gets black.
    return fill.lightnessF() < 0.4 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {}

void ColourButton::setColor(const QColor& color) {
    color_ = color;
    setStyleSheet(QStringLiteral("ColourButton { background-color: %1; color: %2; }"
                                 "ColourButton:pressed { background-color: %3; }")
                      .arg(color.name(), textColourOn(color).name(), color.darker(125).name()));
}
