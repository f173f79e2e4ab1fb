// Paces a wait for the module on the UI thread: a 10 ms sleep between two looks at the camera
// and, once the wait has lasted a moment, a dispatch of the windows' paint, close and timers
// before each sleep (no user input, no posted work: platform::RestrictedDispatch), so that the
// window keeps painting and answering its close while no other camera command starts.
#pragma once

#include "platform/clock.h"
#include "platform/message_loop.h"

#include <chrono>
#include <optional>

class WaitPacer {
  public:
    static constexpr int kPauseMs = 10;

    WaitPacer();
    WaitPacer(const WaitPacer&) = delete;
    WaitPacer& operator=(const WaitPacer&) = delete;

    // Lets the windows paint and answer their close once the wait has lasted a moment, without
    // sleeping: for a wait paced by its own commands (the chunks of a movie copy).
    void dispatch();
    // The same, then the sleep between two looks.
    void pause();
    // When the wait began, and how long it has lasted, on the platform clock.
    platform::SteadyTime started() const { return start_; }
    std::chrono::milliseconds elapsed() const;

  private:
    platform::SteadyTime start_;
    std::optional<platform::RestrictedDispatch> dispatch_;
};
