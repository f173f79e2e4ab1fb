#include "main_window_shortcuts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

// A click, and only what a click could be: a hidden or disabled button does nothing.
void clickLikeTheUser(QAbstractButton* button) {
    if (button->isVisible() && button->isEnabled())
        button->click();
}

// A widget with the focus that takes typed keys itself: the command keys stay off.
bool takesTypedKeys(const QWidget* focused) {
    return qobject_cast<const QLineEdit*>(focused) != nullptr ||
           qobject_cast<const QComboBox*>(focused) != nullptr ||
           qobject_cast<const QAbstractItemView*>(focused) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focused) != nullptr ||
           qobject_cast<const QTextEdit*>(focused) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focused) != nullptr;
}

} // namespace

MainWindowShortcuts::MainWindowShortcuts(QWidget* window, std::vector<Binding> bindings)
    : QObject(window), bindings_(std::move(bindings)) {
    for (const Binding& binding : bindings_)
        binding.button->setToolTip(QStringLiteral("%1 (%2)").arg(
            binding.command, binding.key.toString(QKeySequence::NativeText)));
    addWindow(window);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followFocus(now); });
}

void MainWindowShortcuts::addWindow(QWidget* window) {
    windows_.emplace_back(window);
    for (const Binding& binding : bindings_) {
        auto* shortcut = new QShortcut(binding.key, window);
        shortcut->setAutoRepeat(false);
        QAbstractButton* button = binding.button;
        connect(shortcut, &QShortcut::activated, button, [button] { clickLikeTheUser(button); });
        shortcuts_.emplace_back(shortcut);
    }
    followFocus(QApplication::focusWidget());
}

// Only the windows' own widgets matter: the keys do not reach other windows anyway.
void MainWindowShortcuts::followFocus(QWidget* focused) {
    if (focused != nullptr &&
        std::find(windows_.begin(), windows_.end(), focused->window()) == windows_.end())
        return;
    const bool enabled = !takesTypedKeys(focused);
    for (const QPointer<QShortcut>& shortcut : shortcuts_)
        if (shortcut)
            shortcut->setEnabled(enabled);
}
