/*
 * Implements the debug and standard output channels, each with a replaceable sink kept in a
 * function-local static. With no sink, debug text goes straight to descriptor 2, while standard
 * text goes through stdio's stdout and is flushed at once. Both printf-style calls format through
 * vformat.
 */
#include "debug_output.h"
#include "standard_output.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

TextSink& debugSink() {
    static TextSink sink;
    return sink;
}

TextSink& stdoutSink() {
    static TextSink sink;
    return sink;
}

// write may accept only part of the text, so the loop resends the rest; an error or a zero-byte
// write drops whatever remains.
void writeFd(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first vsnprintf, run on a copy because a va_list can be consumed once, only measures the
    // length. The second fills a string of that size, whose buffer also holds the terminator.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Zero for an empty result and a negative value for a formatting error both give an empty
    // string.
    if (needed <= 0)
        return {};
    std::string text(static_cast<size_t>(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

void debugOutput(std::string_view text) {
    if (debugSink())
        debugSink()(text);
    else
        writeFd(STDERR_FILENO, text);
}

void debugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    debugOutput(text);
}

TextSink setDebugSink(TextSink sink) {
    TextSink previous = std::move(debugSink());
    debugSink() = std::move(sink);
    return previous;
}

static void writeStdout(std::string_view text) {
    if (stdoutSink()) {
        stdoutSink()(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

void stdPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    writeStdout(text);
}

void stdPutLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    writeStdout(line);
}

TextSink setStdoutSink(TextSink sink) {
    TextSink previous = std::move(stdoutSink());
    stdoutSink() = std::move(sink);
    return previous;
}

} // namespace platform
