/*
 * Drives Operation steps in one of two ways. finishNow sleeps until each retry time on the calling
 * thread. CompletionWork instead reruns from the work queue until a result arrives, then calls the
 * program's completion procedure.
 */
#include "operation.h"

#include "module_state.h"

#include <thread>

namespace heron_module {

int32_t finishNow(Operation& operation) {
    Clock::time_point retryAt{};
    for (;;) {
        if (std::optional<int32_t> result = operation.step(retryAt))
            return *result;
        std::this_thread::sleep_until(retryAt);
    }
}

void complete(const Call& call, int32_t result) {
    call.completion(call.object, call.command, call.param, call.dataType, call.data, call.reference,
                    result);
}

std::optional<Clock::time_point> CompletionWork::run() {
    Clock::time_point retryAt{};
    std::optional<int32_t> result = operation_->step(retryAt);
    if (!result)
        return retryAt;
    // The duplicate is queued before the first completion is delivered, and arrives at least one
    // scaled completion delay later.
    if (again_) {
        state().work.add(Clock::now() + scaledDelay(kCompletionMilliseconds),
                         std::make_unique<ResultWork>(call_, *result));
    }
    complete(call_, *result);
    return std::nullopt;
}

std::optional<Clock::time_point> ResultWork::run() {
    complete(call_, result_);
    return std::nullopt;
}

} // namespace heron_module
