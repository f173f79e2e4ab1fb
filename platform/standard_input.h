// Standard input channel: one whitespace-separated word at a time, as scanf("%s") reads it.
// Tests replace the source to answer questions without a console.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

using WordSource = std::function<std::optional<std::string>()>;

// The next word of standard input, cut to maxLength characters; nothing at the end of input
// or when there is no input to read.
std::optional<std::string> readInputWord(std::size_t maxLength);

// Replaces the source; an empty function restores standard input. Returns the previous one.
WordSource setInputSource(WordSource source);

} // namespace platform
