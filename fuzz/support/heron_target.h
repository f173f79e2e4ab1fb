// The body of a Heron fuzz target: the input is the tape of a scripted module session (the
// driver's start-up included), replayed against the driver with the target's operation.
#pragma once

#include "heron/heron_camera.h"

#include <cstddef>
#include <cstdint>

int runHeronTarget(const uint8_t* data, std::size_t size, void (*operation)(HeronCamera&));
