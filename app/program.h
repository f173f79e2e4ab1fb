// The program's run: the main window, then the live-view window, then the event loop
// until the main window closes. Returns the program's exit code: 0, or 1 when no camera
// was found ("Camera lookup failure").
#pragma once

#include "naming/session.h"

class ProgramSettings;
class QApplication;

// The files go into the session; the Session dialog's choices are remembered in settings.
int runProgram(QApplication& application, ProgramSettings& settings, naming::Session session);
