// SessionPanel: the main window's session. It opens the Session dialog from the window's
// "Session" button, sets what the dialog chose in the command layer's namer (the one both
// drivers write their files through) and remembers it, and shows in the window's status line
// why a file could not be written (cleared when the next file is). UI thread only.
#pragma once

#include "naming/session.h"

#include <QObject>
#include <string>

class ProgramSettings;
class QLabel;
class QPushButton;

namespace control {
class CameraControl;
}

class SessionPanel : public QObject {
    Q_OBJECT

  public:
    SessionPanel(QPushButton* button, QLabel* status, control::CameraControl& control,
                 QObject* parent);

    // The program's session for this run; settings (or none) remember what the dialog
    // chooses. A folder that cannot take files now is told in the status line at once.
    void begin(ProgramSettings* settings, naming::Session session);

    // The "Session" button: the dialog, modal; OK sets and remembers its session. It does not
    // open while a command waits for a camera or a movie records.
    void openDialog();

  private:
    void showProblem(const std::string& problem);
    QString previewName(const naming::Session& session) const;

    QLabel* status_;
    control::CameraControl& control_;
    ProgramSettings* settings_ = nullptr;
};
