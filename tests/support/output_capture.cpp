/*
 * Installs sinks for the platform's debug and standard output channels on construction and empties
 * them on destruction; debug text is kept one element per write, while standard output is appended
 * into one string.
 */
#include "output_capture.h"

#include "platform/debug_output.h"
#include "platform/standard_output.h"

OutputCapture::OutputCapture() {
    platform::setDebugSink([this](std::string_view text) { debug_.emplace_back(text); });
    platform::setStdoutSink([this](std::string_view text) { stdout_ += text; });
}

OutputCapture::~OutputCapture() {
    platform::setDebugSink({});
    platform::setStdoutSink({});
}

std::string OutputCapture::debugText() const {
    std::string all;
    for (const std::string& text : debug_)
        all += text;
    return all;
}

void OutputCapture::clear() {
    debug_.clear();
    stdout_.clear();
}
