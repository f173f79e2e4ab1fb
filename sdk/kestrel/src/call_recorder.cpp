/*
 * Records each SDK call into a bounded log and a per-function count, then answers with an injected
 * fault. failCall and failCallWith register faults, and record consults the counted ones before
 * the argument ones. clearFaults and clearLog reset them independently.
 */
#include "call_recorder.h"

#include "handle_registry.h"

namespace kestrel_sdk {

CallArg handleArg(KcsRef ref) {
    return CallArg{HandleRegistry::idOf(ref), true};
}

KcsError CallRecorder::record(const char* function, const std::vector<CallArg>& args,
                              const std::string& text) {
    kestrel_sim::Call call{function, {}, text};
    for (const CallArg& arg : args)
        call.args.push_back(arg.value);
    // The oldest entry drops once kLogLimit is reached, but counts_ is not bounded this way and
    // keeps counting every call.
    if (log_.size() == kLogLimit)
        log_.pop_front();
    log_.push_back(std::move(call));
    ++counts_[function];

    std::optional<KcsError> counted = countedFault(function);
    if (counted)
        return *counted;
    return argumentFault(function, args).value_or(KCS_OK);
}

std::optional<KcsError> CallRecorder::countedFault(const std::string& function) {
    std::optional<KcsError> answer;
    // Every matching fault is advanced on each call, even after one has answered, and the
    // earliest-registered one that answers wins. With nth 2, the first call takes remaining from 2
    // to 1, and the second reaches 0, answers and removes it.
    for (auto it = countedFaults_.begin(); it != countedFaults_.end();) {
        if (it->function != function) {
            ++it;
            continue;
        }
        if (it->remaining == 0) {
            answer = answer.value_or(it->code);
            ++it;
        } else if (--it->remaining == 0) {
            answer = answer.value_or(it->code);
            it = countedFaults_.erase(it);
        } else {
            ++it;
        }
    }
    return answer;
}

std::optional<KcsError> CallRecorder::argumentFault(const std::string& function,
                                                    const std::vector<CallArg>& args) const {
    // Only the first non-handle argument is compared, so a call with handles only never matches.
    const CallArg* first = nullptr;
    for (const CallArg& arg : args) {
        if (!arg.handle) {
            first = &arg;
            break;
        }
    }
    if (first == nullptr)
        return std::nullopt;
    for (const ArgumentFault& fault : argumentFaults_) {
        if (fault.function == function && fault.argument == first->value)
            return fault.code;
    }
    return std::nullopt;
}

void CallRecorder::failCall(const std::string& function, int nth, KcsError code) {
    // A negative count is ignored, while 0 registers a fault that answers every call until
    // cleared.
    if (nth < 0)
        return;
    countedFaults_.push_back(CountedFault{function, nth, code});
}

void CallRecorder::failCallWith(const std::string& function, long long firstArgument,
                                KcsError code) {
    argumentFaults_.push_back(ArgumentFault{function, firstArgument, code});
}

void CallRecorder::clearFaults() {
    countedFaults_.clear();
    argumentFaults_.clear();
}

std::vector<kestrel_sim::Call> CallRecorder::log() const {
    return {log_.begin(), log_.end()};
}

int CallRecorder::count(const std::string& function) const {
    auto it = counts_.find(function);
    return it == counts_.end() ? 0 : it->second;
}

void CallRecorder::clearLog() {
    log_.clear();
    counts_.clear();
}

CallRecorder& calls() {
    static CallRecorder instance;
    return instance;
}

} // namespace kestrel_sdk
