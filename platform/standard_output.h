// Standard output channel: printf-style and line-style text to stdout by default.
// Tests replace the sink to capture the exact texts.
#pragma once

#include "debug_output.h"

namespace platform {

// printf-style output; no line end added.
void stdPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text followed by a newline, as puts does.
void stdPutLine(std::string_view text);

// Replaces the sink; an empty function restores stdout. Returns the previous sink.
TextSink setStdoutSink(TextSink sink);

} // namespace platform
