// MainWindowShortcuts: the main window's command keys, there and in the windows added (the
// live-view window, which takes the focus while it shows). A key does what a click on its button
// does, and nothing while that button is disabled or hidden; its button's tool tip names it.
// While a list, combo box or text field has the keyboard focus the keys are left to it (Space,
// F, ... keep their meaning there). Elsewhere, Space on a focused button is the "Take Picture"
// key, not a click on that button. UI thread only.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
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

    MainWindowShortcuts(QWidget* window, std::vector<Binding> bindings);

    // The keys work in that window too.
    void addWindow(QWidget* window);

  private:
    void followFocus(QWidget* focused);

    std::vector<Binding> bindings_;
    // Shortcuts live in their windows; a window destroyed takes its own with it.
    std::vector<QPointer<QWidget>> windows_;
    std::vector<QPointer<QShortcut>> shortcuts_;
};
