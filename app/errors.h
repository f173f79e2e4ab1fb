// Errors that the window handlers raise where the toolkit would: a number that does not
// parse and a live-view frame that does not decode. The exception display shows them.
#pragma once

#include <stdexcept>
#include <string>

class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& text)
        : std::runtime_error("'" + text + "' is not a valid integer value") {}
};

class ImageDecodeError : public std::runtime_error {
  public:
    ImageDecodeError() : std::runtime_error("The live-view frame could not be decoded") {}
};
