// What the main window keeps across runs, each in a settings group of its own: the window's
// place and size ("window"), the camera chosen when one of each make is connected ("camera")
// and the movie's automatic stop, on or off, with its minutes and seconds ("movie"). A value
// that is missing, of the wrong kind or out of range is left out (the window keeps its own).
#pragma once

#include "control/command_types.h"
#include "movie_timing.h"

#include <QPoint>
#include <QSize>
#include <optional>

class ProgramSettings;

struct WindowState {
    // The frame's top-left corner and the inside's size, as QWidget::pos() and size() give them.
    std::optional<QPoint> position;
    std::optional<QSize> size;
    // Kestrel or Heron; none unless the user could choose.
    std::optional<control::Make> make;
    std::optional<bool> automaticStop;
    std::optional<MovieLimit> movieLimit;
};

WindowState rememberedWindowState(const ProgramSettings& settings);
// Writes the values the state holds and saves the settings; the others keep what they had.
void rememberWindowState(ProgramSettings& settings, const WindowState& state);
