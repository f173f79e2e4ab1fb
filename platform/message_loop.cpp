#include "message_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <atomic>

namespace platform {
namespace {

std::atomic<bool> quitting{false};

// Wakes a blocked wait when the application starts to quit.
void connectAboutToQuit() {
    static QCoreApplication* connectedTo = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app == connectedTo)
        return;
    connectedTo = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

} // namespace

bool waitMessage() {
    connectAboutToQuit();
    if (quitting)
        return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void postMessage(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void requestQuit() {
    quitting = true;
    // Wakes a wait that blocks for more events so that it sees the mark.
    postMessage([] {});
}

bool quitRequested() {
    return quitting;
}

void resetQuit() {
    quitting = false;
}

void processPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

PeriodicWake::PeriodicWake(int intervalMs) : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(intervalMs);
    timer_->start();
}

PeriodicWake::~PeriodicWake() = default;

} // namespace platform
