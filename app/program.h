// The program's run: the main window, then the live-view window, the remote API when asked
// for, then the event loop until the main window closes. Returns the program's exit code: 0,
// or 1 when no camera was found ("Camera lookup failure") or the API could not start.
#pragma once

#include "naming/session.h"
#include "remote/api_address.h"

#include <optional>

class ProgramSettings;
class QApplication;

// The files go into the session; the Session dialog's choices are remembered in settings, and
// so is the main window's state (restored before it is shown, kept when the program ends).
int runProgram(QApplication& application, ProgramSettings& settings, naming::Session session,
               const std::optional<remote::ApiAddress>& api = std::nullopt);
