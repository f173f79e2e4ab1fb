// The cameras' answers to the lens operations, as the command layer's lens results.
#pragma once

#include "lens_control.h"

#include <cstdint>

namespace control {

// `what` names the operation in the text: "Focus drive", "AF point", "Zoom".
LensResult kestrelLensResult(const char* what, uint32_t answer);
LensResult heronLensResult(const char* what, int32_t answer);

// Nothing was sent: the text says why.
LensResult lensRefusedBeforeSending(LensResult::Outcome outcome, const char* what);

} // namespace control
