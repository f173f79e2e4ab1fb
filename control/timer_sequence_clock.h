// The sequence clock of the program: the steady clock, and a precise single-shot timer for the
// wake-up (set again when a wake-up further than a timer reaches is not due yet). UI thread
// only.
#pragma once

#include "sequence_clock.h"

#include <QTimer>

namespace control {

class TimerSequenceClock : public SequenceClock {
  public:
    TimerSequenceClock();

    TimePoint now() const override;
    void wakeAt(TimePoint when, std::function<void()> wake) override;
    void cancel() override;

  private:
    void startTimer();
    void timeout();

    QTimer timer_;
    TimePoint when_{};
    std::function<void()> wake_;
};

} // namespace control
