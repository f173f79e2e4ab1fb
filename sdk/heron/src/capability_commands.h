// The capability commands (start, set, get, get array): the checks every one of them passes
// and the handler each capability has.
#pragma once

#include "call.h"
#include "capability_table.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

// The data kind that picks a data object's capabilities; 0 for other objects.
uint32_t dataIdOf(const OpenObject& object);

// The object is open, offers the capability with the command's operation, the data type fits
// the capability and, for anything but a procedure, the camera still holds the item.
int32_t checkCapabilityCall(const Call& call, Target& target, const CapabilityEntry*& entry);

Plan planCapability(const Call& call);

// Handlers by command; each begins with checkCapabilityCall.
int32_t setCapability(const Call& call, Phase phase);
int32_t getCapability(const Call& call, Phase phase);
int32_t getCapabilityElements(const Call& call, Phase phase);
int32_t startCapability(const Call& call, Phase phase);

} // namespace heron_module
