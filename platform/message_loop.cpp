#include "message_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <deque>

namespace platform {
namespace {

std::atomic<bool> quitting{false};

// Restricted dispatches in progress, and the posted work they held back, oldest first. A
// release runs the held work one item per dispatch, so a held item that waits for later work
// (a download waiting for its events) still lets that work run. UI thread only.
int restrictedDepth = 0;
std::deque<std::function<void()>> held;
bool releaseQueued = false;

void queueOnUiThread(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void releaseHeld();

void queueRelease() {
    if (releaseQueued || held.empty())
        return;
    releaseQueued = true;
    queueOnUiThread(releaseHeld);
}

// Runs the oldest held item; the next one follows at a later dispatch.
void releaseHeld() {
    releaseQueued = false;
    if (restrictedDepth > 0 || held.empty())
        return;
    std::function<void()> next = std::move(held.front());
    held.pop_front();
    queueRelease();
    next();
}

// Posted work runs now, unless a restricted dispatch holds it back or earlier work is still
// held (order is kept).
void runOrHold(std::function<void()>& fn) {
    if (restrictedDepth > 0 || !held.empty()) {
        held.push_back(std::move(fn));
        if (restrictedDepth == 0)
            queueRelease();
        return;
    }
    fn();
}

// Wakes a blocked wait when the application starts to quit; held work goes with the
// application that was to run it.
void connectApplication() {
    static QCoreApplication* connectedTo = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app == connectedTo)
        return;
    connectedTo = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { quitting = true; });
    QObject::connect(app, &QObject::destroyed, [] {
        held.clear();
        releaseQueued = false;
        connectedTo = nullptr;
    });
}

} // namespace

bool waitMessage() {
    connectApplication();
    if (quitting)
        return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void postMessage(std::function<void()> fn) {
    queueOnUiThread([fn = std::move(fn)]() mutable { runOrHold(fn); });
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

RestrictedDispatch::RestrictedDispatch() {
    connectApplication();
    ++restrictedDepth;
}

RestrictedDispatch::~RestrictedDispatch() {
    --restrictedDepth;
    if (restrictedDepth == 0)
        queueRelease();
}

void RestrictedDispatch::dispatch() {
    if (QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

bool restrictedDispatchActive() {
    return restrictedDepth > 0;
}

PeriodicWake::PeriodicWake(int intervalMs) : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(intervalMs);
    timer_->start();
}

PeriodicWake::~PeriodicWake() = default;

} // namespace platform
