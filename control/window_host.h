// What shows live view and a movie recording to a user: the main window registers itself, so
// that live view and a movie asked for from elsewhere (the remote API, a sequence) run in its
// frame loop and under its timer with its automatic stop, as a click would run them. Without a
// host the command layer runs live view in a frame loop of its own. UI thread only.
#pragma once

namespace control {

class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // Live view on as a click on "Live View" while it is off; the frame loop follows from a
    // posted call.
    virtual void startLiveView() = 0;
    // Live view off as a click while it is on.
    virtual void stopLiveView() = 0;
    // A click on "Movie" while no movie records, and while one records (the stop returns once
    // the movie has arrived or its wait has ended).
    virtual void startMovie() = 0;
    virtual void stopMovie() = 0;

  protected:
    WindowHost() = default;
    WindowHost(const WindowHost&) = default;
    WindowHost& operator=(const WindowHost&) = default;
};

} // namespace control
