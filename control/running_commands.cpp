/*
 * Counts running commands with RAII: each RunningCommand adds one when constructed and removes one
 * when destroyed. It calls ended whenever the count drops back to zero, including after nested
 * commands.
 */
#include "running_commands.h"

#include <utility>

namespace control {

RunningCommands::RunningCommands(std::function<void()> ended) : ended_(std::move(ended)) {}

RunningCommand::RunningCommand(RunningCommands& commands) : commands_(commands) {
    ++commands_.running_;
}

RunningCommand::~RunningCommand() {
    if (--commands_.running_ == 0)
        commands_.ended_();
}

} // namespace control
