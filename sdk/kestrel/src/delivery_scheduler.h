// Delivers camera events to the program: after a delay a worker thread posts the delivery to
// the UI thread through platform::postMessage, where it runs during a message dispatch.
// Cancelling (SDK termination) drops queued deliveries and turns already posted ones into
// no-ops through a generation counter. schedule and cancelAll are thread-safe.
#pragma once

#include "sim_timing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kestrel_sdk {

class DeliveryScheduler {
  public:
    DeliveryScheduler() = default;
    ~DeliveryScheduler();
    DeliveryScheduler(const DeliveryScheduler&) = delete;
    DeliveryScheduler& operator=(const DeliveryScheduler&) = delete;

    // Runs fn on the UI thread once delay has passed; deliveries with equal due times run in
    // the order they were scheduled. A zero delay posts at once.
    void schedule(Clock::duration delay, std::function<void()> fn);
    void cancelAll();

  private:
    void post(std::function<void()> fn);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> queue_;
    std::thread worker_;
    bool stopping_ = false;
    std::atomic<uint64_t> generation_{0};
};

DeliveryScheduler& scheduler();

} // namespace kestrel_sdk
