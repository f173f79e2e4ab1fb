// What a sequence shoots: slots at a fixed period from the first shot's start (a count of them,
// or until stopped), after a start delay, each one picture or a bracket of pictures around the
// exposure compensation in force, to the PC or to the camera's card.
#pragma once

#include <QList>
#include <chrono>

namespace control {

enum class ShotTarget { Pc, Card };

struct SequencePlan {
    // From one slot's start to the next; 0 for a sequence of one slot.
    std::chrono::milliseconds period{0};
    // Slots; 0 until stopped.
    int count = 1;
    std::chrono::milliseconds delay{0};
    ShotTarget target = ShotTarget::Pc;
    // Pictures per slot: 1 without a bracket, else 3, 5, 7 or 9.
    int bracketShots = 1;
    int bracketStepThirds = 0;

    bool untilStopped() const { return count == 0; }
    bool bracketed() const { return bracketShots > 1; }
    // Each picture's compensation relative to the one found, in thirds of an EV, darkest first:
    // {-3, 0, 3} for three shots at 1 EV; {0} without a bracket.
    QList<int> bracketOffsets() const;
};

} // namespace control
