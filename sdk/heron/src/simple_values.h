// Capabilities with one value: the name (text), the battery level (integer) and the unsigned
// values of the module and the camera.
#pragma once

#include "call.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

int32_t getValue(const Call& call, Target& target, Phase phase);
int32_t setValue(const Call& call, Target& target, Phase phase);

} // namespace heron_module
