#include "sequence_plan.h"

namespace control {

// Integer halving keeps the list symmetric: 5 shots at 2 thirds give -4, -2, 0, 2, 4, and one shot
// gives {0}.
QList<int> SequencePlan::bracketOffsets() const {
    QList<int> offsets;
    const int half = bracketShots / 2;
    for (int shot = -half; shot <= half; ++shot)
        offsets << shot * bracketStepThirds;
    return offsets;
}

} // namespace control
