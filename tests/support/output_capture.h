// Captures the debug output and standard output channels for the life of the object.
#pragma once

#include <string>
#include <vector>

class OutputCapture {
  public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Every piece of text written, in order, one element per write.
    const std::vector<std::string>& debugWrites() const { return debug_; }
    std::string debugText() const;
    const std::string& stdoutText() const { return stdout_; }
    void clear();

  private:
    std::vector<std::string> debug_;
    std::string stdout_;
};
