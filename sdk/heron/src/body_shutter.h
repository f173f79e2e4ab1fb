// The shutter button on the camera: a shot like the program's, its items marked as the body's
// (kCapability_ShotOrigin), kept in the camera's memory or on its card as the save target says.
// With HERON_SIM_BODY_SHOTS every connected camera fires on its own once every period, checked
// at each entry-point call (the module has no threads).
#pragma once

#include "module_timing.h"

#include <optional>

namespace heron_module {

// One shot of the camera; false when it takes none (a movie records).
bool pressBodyShutter(int camera);

// The camera's own shots: the period from the environment, and when the next is due.
struct BodyShotClock {
    BodyShotClock();
    // Fires every connected camera once when a shot is due.
    void fireWhenDue();

    std::optional<Clock::duration> period;
    Clock::time_point next;
};

} // namespace heron_module
