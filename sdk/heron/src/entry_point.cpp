// The module's one export: every command passes here, is logged, meets the injected faults
// and is answered.
#include "commands.h"
#include "module_state.h"

#include <thread>

namespace heron_module {
namespace {

// Runs the work queued before the poll began that is due; 1 while work is still pending.
int32_t poll(const Call& call) {
    ModuleState& module = state();
    // An unknown object fails before any injected poll fault is taken.
    if (module.objects.resolve(call.object) == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    if (std::optional<int32_t> fault = module.faults.takePollFault())
        return *fault;
    // The mark and poll number limit this poll to work queued before it began, so work that runs
    // and queues more work cannot keep the loop going.
    uint64_t mark = module.work.mark();
    uint64_t number = module.work.beginPoll(mark);
    while (std::unique_ptr<Work> work = module.work.takeDue(Clock::now(), mark, number)) {
        if (std::optional<Clock::time_point> again = work->run())
            module.work.add(*again, std::move(work));
    }
    // Still pending while any work remains, including work that is not yet due.
    return module.work.empty() ? HMD_OK : HMD_PENDING;
}

int32_t accept(const Call& call) {
    ModuleState& module = state();
    // A completion fault replaces the whole command: it is neither planned nor checked, the fault
    // result arrives after the completion delay, and the call itself answers OK.
    if (call.completion != nullptr) {
        if (std::optional<int32_t> fault =
                module.faults.takeCompletionFault(call.command, call.param)) {
            module.work.add(Clock::now() + scaledDelay(kCompletionMilliseconds),
                            std::make_unique<ResultWork>(call, *fault),
                            module.completionDelayPolls);
            return HMD_OK;
        }
    }
    Plan plan = planCommand(call);
    if (plan.result != HMD_OK)
        return plan.result;
    // Without a completion procedure, the operation's result becomes the call's answer.
    if (call.completion == nullptr)
        return finishNow(*plan.operation);
    // An injected accept answer changes only what this call returns; the work is queued either
    // way.
    int32_t answer = module.faults.takeAcceptAnswer(call.command, call.param).value_or(HMD_OK);
    auto work = std::make_unique<CompletionWork>(
        call, std::move(plan.operation), module.faults.takeDuplicate(call.command, call.param));
    // When completeDuringCall is set, the work runs to its end inside this call, sleeping until
    // each retry time.
    if (module.completeDuringCall) {
        while (std::optional<Clock::time_point> again = work->run())
            std::this_thread::sleep_until(*again);
    } else {
        module.work.add(Clock::now() + scaledDelay(kCompletionMilliseconds), std::move(work),
                        module.completionDelayPolls);
    }
    return answer;
}

// Command faults come first, so they can also fail polls.
int32_t answer(const Call& call) {
    if (std::optional<int32_t> fault = state().faults.takeCommandFault(call.command, call.param))
        return *fault;
    return call.command == HMD_CMD_POLL ? poll(call) : accept(call);
}

} // namespace
} // namespace heron_module

using namespace heron_module;

extern "C" int32_t ModuleEntryPoint(DeviceObject* object, uint32_t command, uint32_t param,
                                    uint32_t dataType, uint64_t data, HmdCompletionProc completion,
                                    void* reference) {
    Call call{object, command, param, dataType, data, completion, reference};
    // A call to an unknown object is logged with type and id 0.
    const OpenObject* addressed = state().objects.resolve(object);
    uint64_t entry = state().log.record(
        heron_sim::Command{addressed != nullptr ? addressed->type : 0,
                           addressed != nullptr ? addressed->id : 0, command, param, dataType, 0});
    // Due body shots fire on every entry call, before it is answered.
    state().bodyShots.fireWhenDue();
    int32_t result = answer(call);
    // The log entry is made before answering, so commands issued from procedures during this call
    // are logged after it.
    state().log.setResult(entry, result);
    return result;
}
