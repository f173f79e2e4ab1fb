// Ctrl+C during a long transfer: while a guard lives, SIGINT only raises a flag.
#pragma once

namespace platform {

class InterruptGuard {
  public:
    InterruptGuard();  // installs the handler and clears the flag
    ~InterruptGuard(); // restores the previous handler
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static bool interrupted();
};

} // namespace platform
