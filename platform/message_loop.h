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

// Thread-safe: fn runs on the UI thread during a later dispatch, in the order posted; work
// posted while a RestrictedDispatch lives runs after the outermost one has ended.
void postMessage(std::function<void()> fn);

// Marks the application as quitting: every current and later waitMessage returns false.
// Also set when the application emits aboutToQuit.
void requestQuit();
bool quitRequested();

// Clears the quitting mark (tests that run several windows in one process).
void resetQuit();

// Runs every posted message that is due now without blocking (tests and the live-view loop).
void processPendingMessages();

// A wait for a camera that keeps the windows painting and answering their close without
// starting other work. While one lives, dispatch() runs what the event loop has pending except
// user input, which Qt keeps for the next full dispatch: paint, close, timers. The work of
// postMessage is held back meanwhile and runs, in order, once the outermost one has ended.
// UI thread only.
class RestrictedDispatch {
  public:
    RestrictedDispatch();
    ~RestrictedDispatch();
    RestrictedDispatch(const RestrictedDispatch&) = delete;
    RestrictedDispatch& operator=(const RestrictedDispatch&) = delete;

    void dispatch();
};

// Whether a RestrictedDispatch lives: handlers that would start a camera command leave it
// for later.
bool restrictedDispatchActive();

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
