// The program's run: the main window, then the live-view window, then the event loop
// until the main window closes. Returns the program's exit code: 0, or 1 when no camera
// was found ("Camera lookup failure").
#pragma once

class QApplication;

int runProgram(QApplication& application);
