/*
 * The guard installs the handler with an empty mask and no flags, so interrupted calls are not
 * restarted. It saves the old action in a heap-held Previous, which the destructor restores and
 * frees.
 */
#include "interrupt_flag.h"

#include <csignal>

namespace platform {

struct SignalGuard::Previous {
    struct sigaction action;
};

SignalGuard::SignalGuard(int signal, void (*handler)(int))
    : signal_(signal), previous_(new Previous{}) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_, &action, &previous_->action);
}

SignalGuard::~SignalGuard() {
    ::sigaction(signal_, &previous_->action, nullptr);
    delete previous_;
}

} // namespace platform
