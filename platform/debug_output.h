// Debug output channel: diagnostic text, unbuffered, to standard error by default.
// Tests replace the sink to capture the exact texts.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

using TextSink = std::function<void(std::string_view)>;

// Writes the text exactly as given (no line end added).
void debugOutput(std::string_view text);

// printf-style convenience over debugOutput.
void debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
TextSink setDebugSink(TextSink sink);

} // namespace platform
