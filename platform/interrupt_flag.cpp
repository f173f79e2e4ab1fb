#include "interrupt_flag.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<bool> interruptFlag{false};
struct sigaction previousAction {};

void onInterrupt(int) {
    interruptFlag.store(true);
}

} // namespace

InterruptGuard::InterruptGuard() {
    interruptFlag = false;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousAction);
}

InterruptGuard::~InterruptGuard() {
    ::sigaction(SIGINT, &previousAction, nullptr);
}

bool InterruptGuard::interrupted() {
    return interruptFlag.load();
}

} // namespace platform
