/*
 * readInputWord takes a word from the replaceable source, or from stdin when none is set, and cuts
 * it to maxLength either way.
 */
#include "standard_input.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

WordSource& inputSource() {
    static WordSource source;
    return source;
}

std::optional<std::string> readStdinWord() {
    // Leading whitespace is skipped, and reaching end of input first gives nothing. The whitespace
    // character that ends a word is consumed as well.
    int c = std::getchar();
    while (c != EOF && std::isspace(c))
        c = std::getchar();
    if (c == EOF)
        return std::nullopt;
    std::string word;
    while (c != EOF && !std::isspace(c)) {
        word += static_cast<char>(c);
        c = std::getchar();
    }
    return word;
}

} // namespace

std::optional<std::string> readInputWord(std::size_t maxLength) {
    std::optional<std::string> word = inputSource() ? inputSource()() : readStdinWord();
    if (word && word->size() > maxLength)
        word->resize(maxLength);
    return word;
}

WordSource setInputSource(WordSource source) {
    WordSource previous = std::move(inputSource());
    inputSource() = std::move(source);
    return previous;
}

} // namespace platform
