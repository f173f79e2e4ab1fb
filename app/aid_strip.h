// The slim tool strip under the live-view picture: a button for each aid, showing its state,
// and a status line for what the camera refused. The buttons take no keyboard focus, so the
// window's keys stay with the window. UI thread only.
#pragma once

#include "aid_keys.h"
#include "live_view_aids.h"
#include "magnifier.h"

#include <QWidget>

class QLabel;
class QToolButton;

class AidStrip : public QWidget {
    Q_OBJECT

  public:
    explicit AidStrip(QWidget* parent = nullptr);

    void showSettings(const aids::AidSettings& settings, int onionShare);
    void showMagnification(aids::Magnification magnification);
    void showStatus(const QString& text);
    QString status() const;

  signals:
    // A button was clicked: the action its key stands for.
    void actionClicked(AidAction action);

  private:
    QToolButton* addButton(const char* name, const QString& text, const QString& tip,
                           AidAction action, bool checkable);

    QToolButton* magnify_;
    QToolButton* peaking_;
    QToolButton* histogram_;
    QToolButton* clipping_;
    QToolButton* grid_;
    QToolButton* onionSkin_;
    QLabel* status_;
};
