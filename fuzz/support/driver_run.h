// Runs of the Heron driver against a module put behind the forwarding module file: the driver
// opens the camera as at program start, an operation runs, the driver closes the camera, and
// whatever the run left (frames, pictures, files, shared values) is cleared for the next run.
#pragma once

#include "heron/heron_camera.h"
#include "heron_module.h"

#include <functional>
#include <optional>
#include <string>

using ConsoleSource = std::function<std::optional<std::string>()>;

// Once per process: a working directory of its own holding the forwarding module, whose calls
// go to target; quiet output channels, no sleeps, short waits, console words from console.
void prepareHeronRuns(const std::string& forwardingModule, HmdEntryPoint target,
                      ConsoleSource console);

// itemWaitLimitMs: how long a capture or a movie stop looks for the camera's new item (0: one
// look, as a replayed session made it).
void runHeron(const std::function<void(HeronCamera&)>& operation, int itemWaitLimitMs = 0);
