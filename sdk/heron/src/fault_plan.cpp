/*
 * Keeps one list of rules for each kind of fault. add appends a rule; take uses the first matching
 * rule in the order the rules were added. A rule with a count is removed when its last use is
 * taken, while a count of 0 keeps it for good.
 */
#include "fault_plan.h"

namespace heron_module {
namespace {

// Poll rules are stored under this command so that take can match them with the same code path.
constexpr uint32_t kAnyCommand = UINT32_MAX;

} // namespace

void FaultPlan::add(std::vector<Rule>& rules, Rule rule, int times) {
    // A negative count adds nothing.
    if (times < 0)
        return;
    rule.remaining = times;
    rules.push_back(rule);
}

std::optional<int32_t> FaultPlan::take(std::vector<Rule>& rules, uint32_t command, uint32_t param) {
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        // anyParam makes the rule match every param of its command.
        if (it->command != command || (!it->anyParam && it->param != param))
            continue;
        int32_t result = it->result;
        // The result is copied before erasing, and take returns at once, so the erased iterator is
        // never used. For example, times 2 gives remaining 2; the first take leaves 1, and the
        // second reaches 0 and removes the rule.
        if (it->remaining > 0 && --it->remaining == 0)
            rules.erase(it);
        return result;
    }
    return std::nullopt;
}

void FaultPlan::failCommand(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                            int times) {
    add(commandFaults_, Rule{command, param, anyParam, result, 0}, times);
}

void FaultPlan::acceptCommandWith(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                                  int times) {
    add(acceptAnswers_, Rule{command, param, anyParam, result, 0}, times);
}

void FaultPlan::failCompletion(uint32_t command, uint32_t param, int32_t result, int times) {
    add(completionFaults_, Rule{command, param, false, result, 0}, times);
}

void FaultPlan::failPolls(int32_t result, int times) {
    add(pollFaults_, Rule{kAnyCommand, 0, true, result, 0}, times);
}

void FaultPlan::duplicateNextCompletion(uint32_t command, uint32_t param) {
    // Always a single use: one duplicate per call.
    add(duplicates_, Rule{command, param, false, 0, 0}, 1);
}

std::optional<int32_t> FaultPlan::takeCommandFault(uint32_t command, uint32_t param) {
    return take(commandFaults_, command, param);
}

std::optional<int32_t> FaultPlan::takeAcceptAnswer(uint32_t command, uint32_t param) {
    return take(acceptAnswers_, command, param);
}

std::optional<int32_t> FaultPlan::takeCompletionFault(uint32_t command, uint32_t param) {
    return take(completionFaults_, command, param);
}

std::optional<int32_t> FaultPlan::takePollFault() {
    return take(pollFaults_, kAnyCommand, 0);
}

bool FaultPlan::takeDuplicate(uint32_t command, uint32_t param) {
    return take(duplicates_, command, param).has_value();
}

void FaultPlan::clear() {
    *this = FaultPlan();
}

} // namespace heron_module
