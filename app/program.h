// The program's run: the main window, then the live-view window, the remote API when asked
// for, then the event loop until the main window closes. Returns the program's exit code: 0,
// or 1 when no camera was found ("Camera lookup failure") or the API could not start.
#pragma once

#include "remote/api_address.h"

#include <optional>

class QApplication;

int runProgram(QApplication& application,
               const std::optional<remote::ApiAddress>& api = std::nullopt);
