/*
 * sleepMs passes the duration to the hook and returns at once when one is set, otherwise it blocks
 * the calling thread; the hook is a function-local static.
 */
#include "sleep.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

std::function<void(int)>& sleepHook() {
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void sleepMs(int milliseconds) {
    if (sleepHook()) {
        sleepHook()(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::function<void(int)> setSleepHook(std::function<void(int)> hook) {
    auto previous = std::move(sleepHook());
    sleepHook() = std::move(hook);
    return previous;
}

} // namespace platform
