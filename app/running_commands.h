// Knows whether a camera command of the window is running: a capture, "Both", AF or a movie
// start or stop with its transfer wait, nested waits included. The camera switch asks it, so
// that no command changes camera inside its own wait. UI thread only.
#pragma once

class RunningCommands {
  public:
    RunningCommands() = default;
    RunningCommands(const RunningCommands&) = delete;
    RunningCommands& operator=(const RunningCommands&) = delete;

    bool any() const { return running_ > 0; }

  private:
    friend class RunningCommand;
    int running_ = 0;
};

// One command, from the start of its handler to its return.
class RunningCommand {
  public:
    explicit RunningCommand(RunningCommands& commands);
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

  private:
    RunningCommands& commands_;
};
