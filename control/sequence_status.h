// A running sequence's progress as the window and the remote API show it.
#pragma once

#include <QString>
#include <optional>

namespace control {

struct SequenceStatus {
    bool running = false;
    // Stop was asked for: the sequence ends after the shot in progress.
    bool stopping = false;
    // Slots taken or skipped so far, and planned (0 until stopped).
    int done = 0;
    int planned = 0;
    int taken = 0;
    int skipped = 0;
    // Seconds until the next slot starts; none while a slot is being shot.
    std::optional<double> nextIn;
    // The latest picture's file on the PC and its compensation.
    QString lastFile;
    QString lastExposure;
};

} // namespace control
