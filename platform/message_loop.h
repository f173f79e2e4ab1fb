// Nested waits on the UI thread and delivery of work onto it, over the Qt event loop.
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace platform {

// Blocks until the event loop has dispatched pending work. Returns false, without
// dispatching, once the application is quitting (the role of the quit message).
// Runs on the UI thread; a QCoreApplication must exist.
bool waitMessage();

// Thread-safe: fn runs on the UI thread during a later dispatch.
void postMessage(std::function<void()> fn);

// Marks the application as quitting: every current and later waitMessage returns false.
// Also set when the application emits aboutToQuit.
void requestQuit();
bool quitRequested();

// Clears the quitting mark (tests that run several windows in one process).
void resetQuit();

// Runs every posted message that is due now without blocking (tests and the live-view loop).
void processPendingMessages();

// While it lives, a timer wakes waitMessage at least every intervalMs, so that a wait can
// test a deadline even when nothing else happens. UI thread only.
class PeriodicWake {
  public:
    explicit PeriodicWake(int intervalMs);
    ~PeriodicWake();
    PeriodicWake(const PeriodicWake&) = delete;
    PeriodicWake& operator=(const PeriodicWake&) = delete;

  private:
    std::unique_ptr<QTimer> timer_;
};

} // namespace platform
