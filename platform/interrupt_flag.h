// A signal handler for a stretch of code: installed with sigaction while the guard lives, the
// previous handler restored when it goes, on every path out of that code.
#pragma once

namespace platform {

class SignalGuard {
  public:
    SignalGuard(int signal, void (*handler)(int));
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

  private:
    int signal_;
    struct Previous;
    Previous* previous_;
};

} // namespace platform
