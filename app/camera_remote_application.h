// The GUI application object: shows an exception that escapes an event handler with the
// application's exception display instead of ending the program.
#pragma once

#include <QApplication>

class CameraRemoteApplication : public QApplication {
    Q_OBJECT

  public:
    CameraRemoteApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
