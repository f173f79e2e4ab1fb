/*
 * Each live RunningCommand adds one to the count, so nested commands add up.
 */
#include "running_commands.h"

RunningCommand::RunningCommand(RunningCommands& commands) : commands_(commands) {
    ++commands_.running_;
}

RunningCommand::~RunningCommand() {
    --commands_.running_;
}
