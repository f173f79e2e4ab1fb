// SessionDialog: where pictures and movies go and how they are named. A folder field with a
// chooser, the name template with a preview of the next name, and the "keep a copy on the
// camera" switch. A folder that cannot be written into, or a template that is refused, gets a
// message beside its field, and the last good one stays: OK takes the last good values.
#pragma once

#include "naming/session.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

class SessionDialog : public QDialog {
    Q_OBJECT

  public:
    // The next name a session would give, for the preview.
    using Preview = std::function<QString(const naming::Session&)>;

    SessionDialog(const naming::Session& session, Preview preview, QWidget* parent = nullptr);

    // The last good folder and template, and the switch.
    naming::Session session() const;

  private:
    void layOut();
    void chooseFolder();
    void takeFolder();
    void takeTemplate(const QString& text);
    void showPreview();

    naming::Session session_;
    Preview preview_;
    QLineEdit* folderEdit_;
    QLabel* folderMessage_;
    QLineEdit* templateEdit_;
    QLabel* templateMessage_;
    QLabel* namePreview_;
    QCheckBox* keepOnCamera_;
};
