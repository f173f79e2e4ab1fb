// The UI request procedure: the module's questions asked on the console.
#include "capability_access.h"
#include "module_callbacks.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kLongestWord = 255;
// Texts from the module are shown up to this length, terminated or not.
constexpr std::size_t kLongestText = 4096;

struct Question {
    const char* text;
    // Answer by first character of the reply; 0 asks again.
    uint32_t (*answer)(char first);
    // The answer when no reply can be read (no console, end of input).
    uint32_t safeAnswer;
};

uint32_t okAnswer(char c) {
    return c == 'O' || c == 'o' ? HMD_ANSWER_OK : HMD_ANSWER_NONE;
}

uint32_t okCancelAnswer(char c) {
    return c == 'C' || c == 'c' ? HMD_ANSWER_CANCEL : okAnswer(c);
}

uint32_t yesNoAnswer(char c) {
    if (c == 'N' || c == 'n')
        return HMD_ANSWER_NO;
    return c == 'Y' || c == 'y' ? HMD_ANSWER_YES : HMD_ANSWER_NONE;
}

uint32_t yesNoCancelAnswer(char c) {
    return c == 'C' || c == 'c' ? HMD_ANSWER_CANCEL : yesNoAnswer(c);
}

// The answer is the module's latest sign for the waits, however long the user took.
struct AnswerCountsAsSign {
    ~AnswerCountsAsSign() { noteModuleActivity(); }
};

std::optional<Question> questionFor(uint32_t type) {
    switch (type) {
    case HMD_UI_OK:
        return Question{"\nPress 'O' key. ('O': OK)\n>", okAnswer, HMD_ANSWER_OK};
    case HMD_UI_OK_CANCEL:
        return Question{"\nPress 'O' or 'C' key. ('O': OK   'C': Cancel)\n>", okCancelAnswer,
                        HMD_ANSWER_CANCEL};
    case HMD_UI_YES_NO:
        return Question{"\nPress 'Y' or 'N' key. ('Y': Yes   'N': No)\n>", yesNoAnswer,
                        HMD_ANSWER_NO};
    case HMD_UI_YES_NO_CANCEL:
        return Question{"\nPress 'Y' or 'N' or 'C' key. ('Y': Yes   'N': No   'C': Cancel)\n>",
                        yesNoCancelAnswer, HMD_ANSWER_CANCEL};
    default:
        return std::nullopt;
    }
}

void showText(uint64_t address) {
    const auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    if (text == nullptr)
        return;
    platform::stdPrintf("\n%.*s\n", static_cast<int>(strnlen(text, kLongestText)), text);
}

} // namespace

uint32_t uiRequestProc(void*, const UiRequest* request) {
    noteModuleActivity();
    const AnswerCountsAsSign answered;
    if (request == nullptr)
        return HMD_ANSWER_NONE;
    showText(request->prompt);
    showText(request->detail);
    const std::optional<Question> question = questionFor(request->type);
    if (!question)
        return HMD_ANSWER_NONE;
    for (;;) {
        platform::stdPrintf("%s", question->text);
        const std::optional<std::string> word = platform::readInputWord(kLongestWord);
        if (!word)
            return question->safeAnswer;
        const uint32_t answer = question->answer(word->empty() ? '\0' : (*word)[0]);
        if (answer != HMD_ANSWER_NONE)
            return answer;
    }
}
