/*
 * Builds the aid strip as a row of tool buttons above a status label, each button emitting the aid
 * action it stands for. A click never changes a checkable button's state by itself. showSettings
 * and showMagnification set the checks, texts and tooltips from the current settings, and
 * showStatus and status write and read the label.
 */
#include "aid_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gap in pixels between neighbouring buttons and between the button row and the status line.
constexpr int kSpacing = 4;

// The names are indexed by the enum's numeric value, so their order must follow the enumerators:
// red for 0, yellow for 3.
QString colourName(aids::PeakingColour colour) {
    const char* names[] = {"red", "green", "blue", "yellow"};
    return QString::fromLatin1(names[static_cast<int>(colour)]);
}

// Indexed like colourName: low for 0, high for 2.
QString sensitivityName(aids::PeakingSensitivity sensitivity) {
    const char* names[] = {"low", "medium", "high"};
    return QString::fromLatin1(names[static_cast<int>(sensitivity)]);
}

// Off leaves the switch and shows the plain label "Grid"; the button's unchecked state then shows
// the grid is off.
QString gridText(aids::GridMode mode) {
    switch (mode) {
    case aids::GridMode::Thirds:
        return QStringLiteral("Thirds");
    case aids::GridMode::CentreCross:
        return QStringLiteral("Cross");
    case aids::GridMode::Off:
        break;
    }
    return QStringLiteral("Grid");
}

} // namespace

// The button row sits in the vertical layout above the status label. The stretch added after the
// last button keeps the buttons packed to the left.
AidStrip::AidStrip(QWidget* parent) : QWidget(parent) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kSpacing);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSpacing);
    rows->addLayout(buttons);
    // Passes any argument list on to addButton and puts the new button in the row, so the order on
    // screen follows the order of these calls.
    const auto add = [&](auto... arguments) {
        QToolButton* button = addButton(arguments...);
        buttons->addWidget(button);
        return button;
    };
    // Magnify starts at "1x"; showMagnification replaces the text when the level changes.
    magnify_ = add("MagnifyButton", QStringLiteral("1x"),
                   QStringLiteral("Z: magnify 1x, 5x, 10x on the AF frame; arrows move; Esc: 1x"),
                   AidAction::Magnify, false);
    add("AutoFocusButton", QStringLiteral("AF"),
        QStringLiteral("A: autofocus at the AF point (click the picture to place it)"),
        AidAction::AutoFocus, false);
    add("FocusNearButton", QStringLiteral("Near"),
        QStringLiteral(", : focus nearer (Shift: large step, Ctrl: small step)"),
        AidAction::FocusNear, false);
    add("FocusFarButton", QStringLiteral("Far"),
        QStringLiteral(". : focus farther (Shift: large step, Ctrl: small step)"),
        AidAction::FocusFar, false);
    // Peaking's tooltip is left empty here because showSettings writes it with the current colour
    // and sensitivity.
    peaking_ =
        add("PeakingButton", QStringLiteral("Peaking"), QString(), AidAction::TogglePeaking, true);
    histogram_ = add("HistogramButton", QStringLiteral("Histogram"), QStringLiteral("H: histogram"),
                     AidAction::ToggleHistogram, true);
    clipping_ = add("ClippingButton", QStringLiteral("Clipping"),
                    QStringLiteral("C: clipped highlights red, shadows blue"),
                    AidAction::ToggleClipping, true);
    grid_ = add("GridButton", QStringLiteral("Grid"),
                QStringLiteral("G: rule of thirds, centre cross, off"), AidAction::NextGrid, true);
    // No text yet: showSettings writes the share, for example "Onion 30 %".
    onionSkin_ = add("OnionSkinButton", QString(),
                     QStringLiteral("O: the last picture over the live one; wheel or +/-: share"),
                     AidAction::ToggleOnionSkin, true);
    buttons->addStretch();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("AidStatus"));
    rows->addWidget(status_);
}

QToolButton* AidStrip::addButton(const char* name, const QString& text, const QString& tip,
                                 AidAction action, bool checkable) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    // The state shown follows the aids, not the click itself.
    connect(button, &QToolButton::clicked, this, [this, button, action] {
        // The toolkit has already toggled a checkable button before clicked is emitted, so this
        // toggles it back. For the non-checkable buttons, setChecked has no effect.
        button->setChecked(!button->isChecked());
        emit actionClicked(action);
    });
    return button;
}

void AidStrip::showSettings(const aids::AidSettings& settings, int onionShare) {
    peaking_->setChecked(settings.peaking.on);
    peaking_->setToolTip(QStringLiteral("P: focus peaking (%1, %2 sensitivity); Shift+P: colour; "
                                        "Ctrl+P: sensitivity")
                             .arg(colourName(settings.peaking.colour),
                                  sensitivityName(settings.peaking.sensitivity)));
    histogram_->setChecked(settings.histogram);
    clipping_->setChecked(settings.clipping);
    // The grid button is checked for any mode but Off, and its text names the mode.
    grid_->setChecked(settings.grid != aids::GridMode::Off);
    grid_->setText(gridText(settings.grid));
    onionSkin_->setChecked(settings.onionSkin);
    onionSkin_->setText(QStringLiteral("Onion %1 %").arg(onionShare));
}

void AidStrip::showMagnification(aids::Magnification magnification) {
    // Shows the enum's numeric value followed by "x".
    magnify_->setText(QStringLiteral("%1x").arg(static_cast<int>(magnification)));
}

void AidStrip::showStatus(const QString& text) {
    status_->setText(text);
}

// The text showStatus last set; it is empty before any call.
QString AidStrip::status() const {
    return status_->text();
}
