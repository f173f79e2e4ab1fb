// The faults tests inject into the module's answers: immediate results, completion results,
// poll results, answers that accept a command in another way, and completions delivered twice.
// Entry-point thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace heron_module {

class FaultPlan {
  public:
    // times 0: every matching call from now on.
    void failCommand(uint32_t command, uint32_t param, bool anyParam, int32_t result, int times);
    void acceptCommandWith(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                           int times);
    void failCompletion(uint32_t command, uint32_t param, int32_t result, int times);
    void failPolls(int32_t result, int times);
    void duplicateNextCompletion(uint32_t command, uint32_t param);

    // Each takes one use of the first matching fault.
    std::optional<int32_t> takeCommandFault(uint32_t command, uint32_t param);
    std::optional<int32_t> takeAcceptAnswer(uint32_t command, uint32_t param);
    std::optional<int32_t> takeCompletionFault(uint32_t command, uint32_t param);
    std::optional<int32_t> takePollFault();
    bool takeDuplicate(uint32_t command, uint32_t param);

    void clear();

  private:
    struct Rule {
        uint32_t command;
        uint32_t param;
        bool anyParam;
        int32_t result;
        int remaining; // 0: no limit
    };
    static void add(std::vector<Rule>& rules, Rule rule, int times);
    static std::optional<int32_t> take(std::vector<Rule>& rules, uint32_t command, uint32_t param);

    std::vector<Rule> commandFaults_;
    std::vector<Rule> acceptAnswers_;
    std::vector<Rule> completionFaults_;
    std::vector<Rule> pollFaults_;
    std::vector<Rule> duplicates_;
};

} // namespace heron_module
