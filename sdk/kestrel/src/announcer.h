// Announces new card items to the program's object-event handler: after the delay, on the UI
// thread, with a fresh item handle that the handler releases.
#pragma once

#include "sim_timing.h"

#include <cstdint>

namespace kestrel_sdk {

void announceItem(int deviceIndex, uint64_t serial, uint32_t event, Clock::duration delay);

} // namespace kestrel_sdk
