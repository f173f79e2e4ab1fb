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

MainWindowShortcuts::MainWindowShortcuts(QWidget* window, const std::vector<Binding>& bindings)
    : QObject(window), window_(window) {
    for (const Binding& binding : bindings) {
        auto* shortcut = new QShortcut(binding.key, window);
        shortcut->setAutoRepeat(false);
        QAbstractButton* button = binding.button;
        connect(shortcut, &QShortcut::activated, button, [button] { clickLikeTheUser(button); });
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            binding.command, binding.key.toString(QKeySequence::NativeText)));
        shortcuts_.push_back(shortcut);
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followFocus(now); });
    followFocus(QApplication::focusWidget());
}

// Only the window's own widgets matter: its shortcuts do not reach other windows anyway.
void MainWindowShortcuts::followFocus(QWidget* focused) {
    if (focused != nullptr && focused->window() != window_)
        return;
    const bool enabled = !takesTypedKeys(focused);
    for (QShortcut* shortcut : shortcuts_)
        shortcut->setEnabled(enabled);
}
