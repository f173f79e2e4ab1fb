/*
 * The handler writes the signal number as one byte to the pipe's write end, kept in the file-scope
 * signalPipe. readPipe runs when the notifier sees the read end ready and emits received once per
 * byte.
 */
#include "termination_signals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int signalPipe = -1;

void writeSignal(int signal) {
    // write can change errno while the interrupted code may be using it, so the handler puts the
    // old value back.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &number, 1);
    errno = saved;
}

} // namespace

struct TerminationSignals::Previous {
    struct sigaction term {};
    struct sigaction interrupt {};
};

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent), previous_(std::make_unique<Previous>()) {
    // If pipe2 fails, no handler is installed and pipe_[0] stays -1, which tells the destructor to
    // skip its undo.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previous_->term);
    ::sigaction(SIGINT, &action, &previous_->interrupt);
}

TerminationSignals::~TerminationSignals() {
    if (pipe_[0] < 0)
        return;
    ::sigaction(SIGTERM, &previous_->term, nullptr);
    ::sigaction(SIGINT, &previous_->interrupt, nullptr);
    notifier_.reset();
    signalPipe = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::readPipe() {
    unsigned char number = 0;
    // The read end is non-blocking, so the loop drains every pending byte and stops once none is
    // left.
    while (::read(pipe_[0], &number, 1) == 1)
        emit received(number);
}

} // namespace platform
