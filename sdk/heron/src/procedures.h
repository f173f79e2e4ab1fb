// The procedure capabilities (progress, event, data, UI request): registered per open object
// with a CallbackRecord, cleared with no data.
#pragma once

#include "call.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

int32_t setProcedure(const Call& call, Target& target, Phase phase);
// Reports transfer progress to the object's progress procedure, if it has one.
void reportProgress(uint64_t handle, uint32_t capability, uint32_t done, uint32_t total);

} // namespace heron_module
