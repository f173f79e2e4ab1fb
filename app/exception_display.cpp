/*
 * Shows an escaped error's text in a modal critical message box that has only an OK button, and
 * waits until the box is closed.
 */
#include "exception_display.h"

#include <QMessageBox>
#include <QString>

namespace {

void showMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

void showException(const std::exception& error) {
    showMessage(QString::fromLocal8Bit(error.what()));
}

void showUnknownException() {
    showMessage(QString());
}
