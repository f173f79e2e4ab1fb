// The "Sequence" window's values as the program remembers them across runs, in the settings'
// "sequence" group. A value that is missing or not of its kind keeps its default (the settings
// say which with a debug line).
#pragma once

class ProgramSettings;

struct SequenceFields {
    double period = 5;
    int count = 20;
    bool untilStopped = false;
    double delay = 0;
    bool toCard = false;
    bool bracket = false;
    int bracketShots = 3;
    int bracketStepThirds = 3;

    bool operator==(const SequenceFields&) const = default;
};

SequenceFields rememberedSequence(const ProgramSettings& settings);
void rememberSequence(ProgramSettings& settings, const SequenceFields& fields);
