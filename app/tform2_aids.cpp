// The "Live View" window's aids: what each key and button does, the camera's lens and zoom,
// the last picture for the onion skin, and the states remembered.
#include "aid_settings.h"
#include "aid_strip.h"
#include "control/camera_control.h"
#include "control/lens_control.h"
#include "image_decoding.h"
#include "image_view.h"
#include "platform/debug_output.h"
#include "tform2.h"

#include <QFile>

using control::FocusDirection;
using control::LensControl;
using control::LensResult;

namespace {

// The decoded picture of a file the command wrote; null when it cannot be read or decoded.
QImage pictureOfFile(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    return decodePicture(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<int32_t>(bytes.size()));
}

bool takesPictures(control::Command command) {
    return command == control::Command::TakePicture ||
           command == control::Command::TakePictureToFile || command == control::Command::Both;
}

} // namespace

void TForm2::runAid(AidKey key) {
    switch (key.action) {
    case AidAction::None:
        return;
    case AidAction::Magnify:
        return magnify();
    case AidAction::MagnifyOff:
        return magnifyOff();
    case AidAction::MoveLeft:
        return moveMagnified(aids::RegionStep::Left);
    case AidAction::MoveRight:
        return moveMagnified(aids::RegionStep::Right);
    case AidAction::MoveUp:
        return moveMagnified(aids::RegionStep::Up);
    case AidAction::MoveDown:
        return moveMagnified(aids::RegionStep::Down);
    case AidAction::AutoFocus:
        return autoFocus();
    case AidAction::FocusNear:
        return driveFocus(FocusDirection::Near, key.step);
    case AidAction::FocusFar:
        return driveFocus(FocusDirection::Far, key.step);
    default:
        if (changeAids(key.action))
            aidsChanged();
    }
}

// The aids drawn on the pixels: false when the action changed nothing.
bool TForm2::changeAids(AidAction action) {
    aids::AidSettings settings = renderer_.aids().settings();
    aids::OnionSkin& onionSkin = renderer_.aids().onionSkin();
    switch (action) {
    case AidAction::TogglePeaking:
        settings.peaking.on = !settings.peaking.on;
        break;
    case AidAction::NextPeakingColour:
        settings.peaking.colour = aids::nextPeakingColour(settings.peaking.colour);
        break;
    case AidAction::NextPeakingSensitivity:
        settings.peaking.sensitivity = aids::nextPeakingSensitivity(settings.peaking.sensitivity);
        break;
    case AidAction::ToggleHistogram:
        settings.histogram = !settings.histogram;
        break;
    case AidAction::ToggleClipping:
        settings.clipping = !settings.clipping;
        break;
    case AidAction::NextGrid:
        settings.grid = aids::nextGridMode(settings.grid);
        break;
    case AidAction::ToggleOnionSkin:
        settings.onionSkin = !settings.onionSkin;
        break;
    case AidAction::MoreOnionSkin:
        onionSkin.increaseShare();
        break;
    case AidAction::LessOnionSkin:
        onionSkin.decreaseShare();
        break;
    default:
        return false;
    }
    renderer_.aids().setSettings(settings);
    return true;
}

void TForm2::aidsChanged() {
    const RememberedAids remembered{renderer_.aids().settings(),
                                    renderer_.aids().onionSkin().share()};
    if (settings_ != nullptr)
        rememberAids(*settings_, remembered);
    aidStrip()->showSettings(remembered.settings, remembered.onionShare);
}

// The camera's answer shows in the status line: a refusal's text, or nothing once it works.
void TForm2::reportLens(const QString& failure) {
    aidStrip()->showStatus(failure);
}

// Z: the next magnification around the AF frame, on the camera's zoom when it has one (asked
// once when magnifying from 1x), else cropped from the frame.
void TForm2::magnify() {
    LiveViewMagnifier& magnifier = renderer_.magnifier();
    const aids::Checked<LiveViewMagnifier::View> next =
        magnifier.next(renderer_.lastSpace(), renderer_.lastAfFrame());
    if (!next) {
        platform::debugOutput(*next.reason() + "\n");
        return;
    }
    if (next->magnification == aids::Magnification::One)
        return magnifyOff();
    if (control_ == nullptr)
        return;
    LensControl lens(*control_);
    const bool digital = magnifier.magnified() ? magnifier.digital() : !lens.zoomAvailable();
    if (!digital) {
        const QRect& region = next->region;
        const QPoint centre = region.topLeft() + QPoint(region.width() / 2, region.height() / 2);
        const LensResult zoomed = lens.zoom(static_cast<int>(next->magnification), centre);
        reportLens(zoomed.text);
        if (!zoomed.ok())
            return;
    }
    magnifier.show(*next, renderer_.lastSpace(), digital);
    aidStrip()->showMagnification(next->magnification);
}

// Esc, and Z after 10x: back to the whole frame.
void TForm2::magnifyOff() {
    LiveViewMagnifier& magnifier = renderer_.magnifier();
    if (!magnifier.magnified())
        return;
    if (!magnifier.digital() && control_ != nullptr) {
        const LensResult whole = LensControl(*control_).zoom(1, QPoint());
        reportLens(whole.text);
        if (!whole.ok())
            return;
    }
    magnifier.reset();
    aidStrip()->showMagnification(magnifier.magnification());
}

void TForm2::moveMagnified(aids::RegionStep step) {
    LiveViewMagnifier& magnifier = renderer_.magnifier();
    const aids::Checked<QRect> moved = magnifier.moved(step);
    if (!moved) {
        platform::debugOutput(*moved.reason() + "\n");
        return;
    }
    if (!magnifier.digital() && control_ != nullptr) {
        const QPoint centre = moved->topLeft() + QPoint(moved->width() / 2, moved->height() / 2);
        const LensResult zoomed =
            LensControl(*control_).zoom(static_cast<int>(magnifier.magnification()), centre);
        reportLens(zoomed.text);
        if (!zoomed.ok())
            return;
    }
    magnifier.show({magnifier.magnification(), *moved}, magnifier.space(), magnifier.digital());
}

void TForm2::driveFocus(FocusDirection direction, control::FocusStepSize size) {
    if (control_ != nullptr)
        reportLens(LensControl(*control_).driveFocus(direction, size).text);
}

// A: the "AF" command, at the AF point the camera has (placed by a click).
void TForm2::autoFocus() {
    if (control_ != nullptr)
        control_->autoFocus();
}

// A click: the AF point at the point of the AF space under it, as the last frame showed it.
void TForm2::placeAfPoint(QPointF at) {
    const aids::Checked<QPoint> point = renderer_.spacePointAt(at, Image1()->size());
    if (!point) {
        platform::debugOutput(*point.reason() + "\n");
        return;
    }
    if (control_ != nullptr)
        reportLens(LensControl(*control_).placeAfPoint(*point).text);
}

// The onion skin lays the last picture taken over live view: the picture shown from memory, or
// the last of the command's files that decodes (the JPEG of a raw and JPEG pair). Files that
// all fail to decode leave a picture that cannot be shown, which the onion skin reports.
void TForm2::takeLastPicture(const control::CommandResult& result) {
    if (!takesPictures(result.command))
        return;
    if (!result.picture.isEmpty()) {
        renderer_.aids().onionSkin().setPicture(
            decodePicture(reinterpret_cast<const unsigned char*>(result.picture.constData()),
                          static_cast<int32_t>(result.picture.size())));
        return;
    }
    if (result.files.isEmpty())
        return;
    QImage last;
    for (const control::SavedFile& file : result.files)
        if (QImage picture = pictureOfFile(file.name); !picture.isNull())
            last = picture;
    renderer_.aids().onionSkin().setPicture(last);
}

// The cameras leave their zoom when live view ends.
void TForm2::liveViewSwitched(bool on) {
    if (on)
        return;
    renderer_.magnifier().reset();
    aidStrip()->showMagnification(renderer_.magnifier().magnification());
}
