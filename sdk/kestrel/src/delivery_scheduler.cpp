/*
 * Runs callbacks on the UI thread, either at once or after a delay. A delayed callback waits in a
 * multimap sorted by due time. A worker thread, started on the first delayed schedule, moves each
 * callback whose time has come into platform::postMessage. Every posted closure records the
 * generation it was posted under and runs only if cancelAll has not changed that generation since.
 */
#include "delivery_scheduler.h"

#include "platform/message_loop.h"

namespace kestrel_sdk {

// The queue is cleared under the lock before the worker wakes, so the worker sees stopping_ and
// returns without posting anything more.
DeliveryScheduler::~DeliveryScheduler() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void DeliveryScheduler::schedule(Clock::duration delay, std::function<void()> fn) {
    // Zero or negative delays skip the queue and the worker entirely.
    if (delay <= Clock::duration::zero()) {
        post(std::move(fn));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace(Clock::now() + delay, std::move(fn));
        // The worker is created lazily under the lock, so only one thread is ever started.
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void DeliveryScheduler::cancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Closures already handed to the message loop compare against this value and become no-ops,
    // while entries still queued are simply dropped.
    ++generation_;
    queue_.clear();
}

void DeliveryScheduler::post(std::function<void()> fn) {
    // The generation is read when posting. run() calls this with the mutex held, so a concurrent
    // cancelAll either clears the entry first or invalidates it afterwards.
    uint64_t generation = generation_.load();
    platform::postMessage([this, generation, fn = std::move(fn)] {
        if (generation_.load() == generation)
            fn();
    });
}

void DeliveryScheduler::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Each pass re-examines the queue after a wait, because schedule may have added an earlier
    // entry and cancelAll may have emptied it.
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = queue_.begin();
        // A copy: the entry may be cancelled while the lock is released during the wait.
        Clock::time_point due = next->first;
        if (due > Clock::now()) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> fn = std::move(next->second);
        queue_.erase(next);
        post(std::move(fn));
    }
}

DeliveryScheduler& scheduler() {
    static DeliveryScheduler instance;
    return instance;
}

} // namespace kestrel_sdk
