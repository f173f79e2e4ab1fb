// The proof after the run: every file a camera made is on the PC byte for byte, shown from
// memory, or still on the camera with its failure shown; the working directory holds nothing
// else (a movie copy cancelled on purpose keeps its partial file) and nothing was written
// outside it.
#pragma once

#include "heron_module_sim.h"
#include "ledger.h"
#include "sandbox.h"

#include <string>
#include <vector>

namespace soak {

struct Figures {
    int pictures = 0;
    int movies = 0;
    int onPc = 0;  // a file in the working directory holds its bytes
    int shown = 0; // delivered into memory by "Take Picture" and shown (no file)
    int keptReported =
        0; // still on the camera, its step showed "capture error" or "transfer error"
    int keptUnreported = 0; // still on the camera, and its step showed no failure
    int cancelledKept = 0;  // copy cancelled on purpose: partial file kept, movie on the camera
    int untouched = 0;      // placed on the camera as if shot earlier and left there
    int lost = 0;           // neither on the PC nor on the camera
    int corrupted = 0;      // files on the PC that hold no camera's bytes
    int partial = 0;        // partial files left behind
    int pcFiles = 0;        // files in the working directory, the module left out
    int stray = 0;          // entries written outside the working directory
    bool moduleIntact = true;
    std::vector<std::string> problems; // one line for each finding

    bool clean() const { return problems.empty(); }
};

Figures verify(const Ledger& ledger, const Sandbox& sandbox, heron_sim::Control& heron);

} // namespace soak
