// Knows whether a camera command is running: a capture, "Both", AF or a movie start or stop
// with its transfer wait, nested waits included. The camera switch and the guarded requests
// ask it, so that no command changes camera or starts inside another's wait. UI thread only.
#pragma once

#include <functional>

namespace control {

class RunningCommands {
  public:
    // ended runs each time the last running command has ended.
    explicit RunningCommands(std::function<void()> ended);
    RunningCommands(const RunningCommands&) = delete;
    RunningCommands& operator=(const RunningCommands&) = delete;

    bool any() const { return running_ > 0; }

  private:
    friend class RunningCommand;
    std::function<void()> ended_;
    int running_ = 0;
};

// One command, from its start to its return.
class RunningCommand {
  public:
    explicit RunningCommand(RunningCommands& commands);
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

  private:
    RunningCommands& commands_;
};

} // namespace control
