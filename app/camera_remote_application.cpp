/*
 * Wraps every event delivery in runHandler. When an exception escapes, its message is shown and
 * the event counts as unhandled.
 */
#include "camera_remote_application.h"

#include "exception_display.h"

CameraRemoteApplication::CameraRemoteApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool CameraRemoteApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
