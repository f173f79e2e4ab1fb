// MainWindowShortcuts: the main window's command keys. A key does what a click on its button
// does, and nothing while that button is disabled or hidden; its button's tool tip names it.
// While a list, combo box or text field has the keyboard focus the keys are left to it (Space,
// F, ... keep their meaning there). Elsewhere in the window, Space on a focused button is the
// "Take Picture" key, not a click on that button. UI thread only.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <vector>

class QAbstractButton;
class QShortcut;
class QWidget;

class MainWindowShortcuts : public QObject {
    Q_OBJECT

  public:
    struct Binding {
        QAbstractButton* button;
        QString command;
        QKeySequence key;
    };

    MainWindowShortcuts(QWidget* window, const std::vector<Binding>& bindings);

  private:
    void followFocus(QWidget* focused);

    QWidget* window_;
    std::vector<QShortcut*> shortcuts_;
};
