/*
 * steadyNow returns the hook's time when one is set and the steady clock otherwise; the hook is a
 * function-local static, built on first use.
 */
#include "clock.h"

namespace platform {
namespace {

std::function<SteadyTime()>& clockHook() {
    static std::function<SteadyTime()> hook;
    return hook;
}

} // namespace

SteadyTime steadyNow() {
    if (clockHook())
        return clockHook()();
    return std::chrono::steady_clock::now();
}

std::function<SteadyTime()> setClockHook(std::function<SteadyTime()> hook) {
    auto previous = std::move(clockHook());
    clockHook() = std::move(hook);
    return previous;
}

} // namespace platform
