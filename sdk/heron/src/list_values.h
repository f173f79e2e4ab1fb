// List capabilities read as a CapEnum: the children (u32 ids), the name lists (one block of
// NUL-terminated texts, one byte per element), the AF modes (u32 codes) and the exposure
// compensation steps (i32 thirds of an EV). A get fills count,
// current and element size; a get array copies at most the caller's count of elements.
#pragma once

#include "call.h"
#include "commands.h"
#include "target.h"

namespace heron_module {

int32_t getListShape(const Call& call, Target& target, Phase phase);
int32_t getListElements(const Call& call, Target& target, Phase phase);
// Name lists and the exposure compensation take the position as an unsigned value, the AF mode
// a CapEnum's current field.
int32_t setListPosition(const Call& call, Target& target, Phase phase);

} // namespace heron_module
