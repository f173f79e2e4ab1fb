// The debug lines of the aids skipped on live-view frames: a reason is written when a frame
// first has it; the frames right after it that have it too write nothing more, so a camera
// that keeps sending such frames does not flood the output. UI thread only.
#pragma once

#include <string>
#include <vector>

class AidSkipLog {
  public:
    // The reasons of this frame's skipped aids (none when every aid did its work).
    void frameDone(const std::vector<std::string>& reasons);

  private:
    std::vector<std::string> previous_;
};
