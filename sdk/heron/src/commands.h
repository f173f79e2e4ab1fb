// How the module takes a command: checked when it arrives (a failure is the call's answer),
// then carried out at once or, with a completion procedure, during later polls. Handlers run
// in two phases with the same checks, so a command still valid at its completion is done then.
#pragma once

#include "call.h"
#include "operation.h"

#include <cstdint>
#include <memory>

namespace heron_module {

enum class Phase { Check, Run };

using Handler = int32_t (*)(const Call& call, Phase phase);

struct Plan {
    int32_t result = HMD_OK;
    std::unique_ptr<Operation> operation;
};

// A command done in one go: checked now, run when its completion is due.
Plan instant(const Call& call, Handler handler);
// The plan for any command other than the poll.
Plan planCommand(const Call& call);

int32_t openChild(const Call& call, Phase phase);
int32_t closeObject(const Call& call, Phase phase);
int32_t capabilityCount(const Call& call, Phase phase);
int32_t capabilityInfo(const Call& call, Phase phase);
int32_t enumerateChildren(const Call& call, Phase phase);

} // namespace heron_module
