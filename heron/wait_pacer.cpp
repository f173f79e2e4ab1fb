#include "wait_pacer.h"

#include "platform/sleep.h"

namespace {

// Waits shorter than this go unnoticed by the user: they dispatch nothing.
constexpr std::chrono::milliseconds kMoment{100};

} // namespace

WaitPacer::WaitPacer() : start_(platform::steadyNow()) {}

void WaitPacer::dispatch() {
    if (!dispatch_ && elapsed() >= kMoment)
        dispatch_.emplace();
    if (dispatch_)
        dispatch_->dispatch();
}

void WaitPacer::pause() {
    dispatch();
    platform::sleepMs(kPauseMs);
}

std::chrono::milliseconds WaitPacer::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::steadyNow() - start_);
}
