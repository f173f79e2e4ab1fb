// SessionPanel: the main window's session. It holds the namer that both drivers write their
// files through, opens the Session dialog from the window's "Session" button, remembers what
// the dialog chose, and shows in the window's status line why a file could not be written
// (cleared when the next file is). UI thread only.
#pragma once

#include "naming/file_namer.h"

#include <QObject>
#include <functional>

class ProgramSettings;
class QLabel;
class QPushButton;

class SessionPanel : public QObject {
    Q_OBJECT

  public:
    // busy tells whether a command waits for a camera: the dialog does not open meanwhile.
    SessionPanel(QPushButton* button, QLabel* status, std::function<bool()> busy, QObject* parent);

    naming::FileNamer& namer() { return namer_; }

    // The program's session for this run; settings (or none) remember what the dialog
    // chooses. A folder that cannot take files now is told in the status line at once.
    void begin(ProgramSettings* settings, naming::Session session);

    // The "Session" button: the dialog, modal; OK sets and remembers its session.
    void openDialog();

  private:
    void showProblem(const std::string& problem);
    QString previewName(const naming::Session& session) const;

    naming::FileNamer namer_;
    QLabel* status_;
    std::function<bool()> busy_;
    ProgramSettings* settings_ = nullptr;
};
