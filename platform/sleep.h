// Blocking sleep on the calling thread, with a hook so tests can observe sleeps without waiting.
#pragma once

#include <functional>

namespace platform {

void sleepMs(int milliseconds);

// Replaces the sleeper; an empty function restores the real sleep. Returns the previous one.
std::function<void(int)> setSleepHook(std::function<void(int)> hook);

} // namespace platform
