// A sequence as a user or the remote API asks for it, checked against what the camera can do:
// refused with a message where the request makes no sense, or adjusted with a warning where a
// user expects it (a period shorter than the camera can shoot is raised, a step within a
// hundredth of an EV of a third is taken as that third).
#pragma once

#include "command_types.h"
#include "sequence_plan.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace control {

struct SequenceRequest {
    // Seconds from one slot's start to the next.
    std::optional<double> period;
    // Slots; none: until stopped when a period is given, else one.
    std::optional<int> count;
    std::optional<double> delay;
    ShotTarget target = ShotTarget::Pc;
    // A bracket at each slot: its pictures (3 when only the step is given) and step in EV (1
    // when only the pictures are given).
    std::optional<int> bracketShots;
    std::optional<double> bracketStep;
};

// What the active camera can do.
struct SequenceLimits {
    // The shortest time one picture takes from its shutter to the next shutter.
    std::chrono::milliseconds shortestShot{0};
    ExposureSteps exposure;
};

struct PlanCheck {
    // None when refused.
    std::optional<SequencePlan> plan;
    QString refusal;
    QStringList warnings;
};

PlanCheck checkSequenceRequest(const SequenceRequest& request, const SequenceLimits& limits);

} // namespace control
