// The main window's state kept across runs: its place and size, the camera chosen of two and
// the movie's automatic stop.
#include "tform1.h"
#include "ui_tform1.h"
#include "window_placement.h"
#include "window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Each screen's available geometry, which in Qt leaves out areas such as taskbars.
QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

// A value only when the whole text parses as an int: "12" gives 12, while "" or "12a" gives none.
std::optional<int32_t> wholeNumber(const QString& text) {
    bool whole = false;
    const int number = text.toInt(&whole);
    return whole ? std::optional<int32_t>(number) : std::nullopt;
}

} // namespace

void TForm1::restoreState(const WindowState& state) {
    if (state.position) {
        const QMargins frame =
            windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        const QSize inside = state.size.value_or(size());
        // The saved place and size are applied only when the framed rectangle fits the screens'
        // areas; otherwise the window keeps its current place and size.
        if (fitsOneArea(QRect(*state.position, inside.grownBy(frame)), availableAreas())) {
            resize(inside);
            move(*state.position);
        }
    }
    // The saved make is applied only with two cameras and only when it differs from the active
    // one.
    if (state.make && control_->cameraCount() == 2 && *state.make != control_->activeMake())
        control_->switchCamera(*state.make);
    if (state.automaticStop)
        ui->CheckBox1->setChecked(*state.automaticStop);
    if (state.movieLimit) {
        ui->Edit1->setText(QString::number(state.movieLimit->minutes));
        ui->Edit2->setText(QString::number(state.movieLimit->seconds));
    }
}

WindowState TForm1::stateToRemember() const {
    WindowState state{pos(), size(), std::nullopt, ui->CheckBox1->isChecked(), std::nullopt};
    // The make is remembered only while both camera buttons are enabled.
    if (ui->Kestrel->isEnabled() && ui->Heron->isEnabled())
        state.make = ui->Heron->isChecked() ? control::Make::Heron : control::Make::Kestrel;
    const std::optional<int32_t> minutes = wholeNumber(ui->Edit1->text());
    const std::optional<int32_t> seconds = wholeNumber(ui->Edit2->text());
    // The limit is kept only when both fields hold whole numbers.
    if (minutes && seconds)
        state.movieLimit = MovieLimit{*minutes, *seconds};
    return state;
}
